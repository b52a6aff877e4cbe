#include "library_harness.h"

#include <cmath>

namespace tavo::testing {

double Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace tavo::testing
