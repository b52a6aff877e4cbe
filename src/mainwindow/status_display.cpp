#include "mainwindow/status_display.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/audio_library.h"
#include "controls/canvas_painter.h"
#include "controls/slider_state.h"
#include "controls/tavo_panel.h"
#include "controls/xcb_surface.h"
#include "controls/xcb_timed_strip.h"
#include "engine/stream_player.h"
#include "engine/transport.h"
#include "platform/display_scale.h"
#include "platform/play_time.h"
#include "playlist/track_list.h"
#include "title_scroll.h"

namespace tavo::mainwindow {

namespace {

const QColor kInfoColour(198, 225, 255);

// Text with its top edge at `y`, as the panels place their lines.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text) {
    // drawText takes the baseline, so the font's ascent is added to turn a top edge into one.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// A painter on a panel's canvas with its font and colour, for a picture the
// panel is then told to show.
class QuietPainter : public QPainter {
  public:
    explicit QuietPainter(controls::TTavoPanel& panel) : QPainter(&panel.quietCanvas()) {
        setFont(panel.canvasFont());
        setPen(panel.canvasFontColor());
    }
};

}  // namespace

StatusDisplay::StatusDisplay(Panels panels, Sources sources)
    : panels_(panels),
      sources_(sources),
      titleMetrics_(panels.title.canvasFont()),
      locale_(QLocale()) {
    // The title moves every tick: on X11 the server keeps its tape and
    // copies from it, with none of Qt's painting. The info line and the time
    // change a few times a second; their pictures go straight to the server.
    panels.title.paintThroughServer();
    panels.info.paintThroughServer();
    panels.time.paintThroughServer();
}

StatusDisplay::~StatusDisplay() = default;

QString StatusDisplay::CpuLoadText(double load, const QLocale& locale) {
    // Four significant digits first, then two decimals: 123.456 gives 123.50.
    const double rounded = QString::number(load, 'e', 3).toDouble();
    QString text = QString::number(rounded, 'f', 2);
    // QString::number writes a '.' in every locale, so this finds the separator: 0.5 becomes
    // "0.50" and, with a decimal comma, "0,50".
    return text.replace(u'.', locale.decimalPoint());
}

const playlist::TMusicInfo& StatusDisplay::CurrentInfo() const {
    static const playlist::TMusicInfo kEmpty;
    const int track = sources_.transport.CurrentTrack();
    const playlist::TrackList& tracks = sources_.tracks;
    if (track < 0 || track >= tracks.Count() || size_t(track) >= tracks.Tracks.size())
        return kEmpty;
    return tracks.Tracks[size_t(track)];
}

const QString& StatusDisplay::ScrollingLine(const playlist::TMusicInfo& track) {
    // `made` forces the first composition: an empty duration and title would otherwise equal the
    // initial fields and leave the text without its frame. "03:20" and "Song" give
    // ".:[03:20]:.Song".
    if (!line_.made || track.Duration != lineDuration_ || track.Title != lineTitle_) {
        line_.text = QStringLiteral(".:[") + track.Duration + QStringLiteral("]:.") + track.Title;
        lineDuration_ = track.Duration;
        lineTitle_ = track.Title;
        line_.made = true;
    }
    return line_.text;
}

const QString& StatusDisplay::TimeText() {
    audio::AudioLibrary& audio = sources_.audio;
    const audio::HSTREAM stream = sources_.player.CurrentStream();
    // Byte counts stay 64-bit, so long files show their true times.
    const audio::QWORD position = audio.ChannelGetPosition(stream, audio::POS_BYTE);
    const audio::QWORD length = audio.ChannelGetLength(stream, audio::POS_BYTE);
    const audio::QWORD remaining = length - position;
    const float seconds =
        float(audio.ChannelBytes2Seconds(stream, ShowTimeLeft ? remaining : position));
    // Before anything has played the library answers -1 s; a time that
    // cannot be known shows as nothing elapsed rather than as "00:-01".
    // Halves away from zero.
    const int64_t shown = seconds < 0 ? 0 : std::lround(seconds);
    if (!time_.made || shown != time_.from) {
        time_.text = u'[' + platform::FormatDuration(shown) + u']';
        time_.from = shown;
        time_.made = true;
    }
    return time_.text;
}

const QString& StatusDisplay::CpuText() {
    const float load = sources_.audio.GetCPU();
    if (!cpu_.made || load != cpuLoad_) {
        cpu_.text = QStringLiteral("CPU%  ") + CpuLoadText(load, locale_);
        cpuLoad_ = load;
        cpu_.made = true;
    }
    return cpu_.text;
}

const QString& StatusDisplay::InfoText(const playlist::TMusicInfo& track) {
    const int64_t freq = track.Info.freq;
    const int64_t bitRate = track.BitRate;
    if (!info_.made || freq != info_.from || bitRate != info_.from2) {
        // Whole kilohertz by integer division: 44100 gives 44 and 22050 gives 22.
        info_.text = QStringLiteral(".:") + QString::number(track.Info.freq / 1000) +
                     QStringLiteral(" Khz ") + QString::number(track.BitRate) +
                     QStringLiteral(" Kbps");
        info_.from = freq;
        info_.from2 = bitRate;
        info_.made = true;
    }
    return info_.text;
}

void StatusDisplay::Tick() {
    Shown next;
    const playlist::TMusicInfo& track = CurrentInfo();
    const controls::SliderState& sliders = sources_.sliders;
    if (sliders.VolumeDragging == 1 || sliders.SeekDragging == 1) {
        next.titleX = next.secondX = ReadoutX;
        if (sliders.VolumeDragging == 1)
            next.title =
                QStringLiteral(".:Громкость: [") + sliders.VolumeText + QStringLiteral("]:.");
        if (sliders.SeekDragging == 1) {
            const QString seek = QStringLiteral(".::[") + sliders.SeekTimeText +
                                 QStringLiteral("]::[") + track.Duration + QStringLiteral("]::.");
            // Both held: the seek read-out is drawn over the volume read-out.
            (next.title.isEmpty() ? next.title : next.overTitle) = seek;
        }
    } else {
        next.scrolling = true;
        next.title = ScrollingLine(track);
        if (next.title != measuredLine_)
            RenderLine(next.title);
        const TitleStep step = StepTitle(TitleTextX, measuredWidth_);
        TitleTextX = next.titleX = step.titleX;
        next.secondX = step.secondX;
    }
    next.info = InfoText(track);
    if (ReadsFigures()) {
        timeLeftRead_ = ShowTimeLeft;
        next.time = TimeText();
        next.cpu = CpuText();
    } else {
        next.time = time_.text;
        next.cpu = cpu_.text;
    }
    if (settleTicks_ > 0)
        --settleTicks_;

    if (!drawn_ || next.info != shown_.info || next.cpu != shown_.cpu)
        DrawInfo(next);
    if (!drawn_ || next.title != shown_.title || next.overTitle != shown_.overTitle ||
        next.titleX != shown_.titleX || next.secondX != shown_.secondX ||
        next.scrolling != shown_.scrolling)
        DrawTitle(next);
    if (!drawn_ || next.time != shown_.time)
        DrawTime(next);
    drawn_ = true;
    shown_ = std::move(next);
}

bool StatusDisplay::NothingButTitle() {
    const controls::SliderState& sliders = sources_.sliders;
    if (sliders.VolumeDragging == 1 || sliders.SeekDragging == 1 || ReadsFigures())
        return false;
    const playlist::TMusicInfo& track = CurrentInfo();
    return ScrollingLine(track) == measuredLine_ && InfoText(track) == shown_.info;
}

bool StatusDisplay::OnlyTitleMoves() {
    return drawn_ && shown_.scrolling && titleFromTape_ && NothingButTitle();
}

bool StatusDisplay::HandTitleToServer(int intervalMs) {
    controls::XcbSurface* server = panels_.title.serverSurface();
    if (serverTitle_ || server == nullptr || !OnlyTitleMoves())
        return false;
    const int from = TitleTextX;
    const int shownFrom = shown_.Leftmost();
    const int width = measuredWidth_;
    const int scale = int(titleTape_.devicePixelRatio());
    // Frames come in order; a frame out of order is reached from the start.
    auto start = [from, shownFrom, width, scale, x = from,
                  next = int64_t(1)](int64_t frame) mutable {
        if (frame == 0)
            return (shownFrom - kStripMargin) * scale;
        if (frame != next)
            x = AdvanceTitle(from, width, frame - 1);
        const TitleStep step = StepTitle(x, width);
        x = step.titleX;
        next = frame + 1;
        return (step.Leftmost() - kStripMargin) * scale;
    };
    serverTitle_ = controls::XcbTimedStrip::Start(*server, panels_.title.Picture().size(),
                                                  intervalMs, std::move(start));
    serverTitleFrom_ = from;
    return serverTitle_ != nullptr;
}

bool StatusDisplay::KeepTitleOnServer() {
    return serverTitle_ && NothingButTitle() && serverTitle_->TopUp();
}

void StatusDisplay::TakeTitleBack() {
    if (!serverTitle_)
        return;
    const int64_t frames = serverTitle_->FramesDue();
    Shown next = shown_;
    if (frames > 0) {
        const TitleStep step =
            StepTitle(AdvanceTitle(serverTitleFrom_, measuredWidth_, frames - 1), measuredWidth_);
        TitleTextX = next.titleX = step.titleX;
        next.secondX = step.secondX;
    }
    // The panel's own window shows the frame before the server's window
    // over it goes.
    DrawTitle(next);
    serverTitle_.reset();
    shown_ = std::move(next);
}

void StatusDisplay::SetLive(bool live) {
    if (live_ && !live)
        Refresh();
    live_ = live;
}

void StatusDisplay::RenderLine(const QString& line) {
    measuredLine_ = line;
    measuredWidth_ = titleMetrics_.horizontalAdvance(line);
    const int reach = std::max(measuredWidth_, titleMetrics_.boundingRect(line).right() + 1);
    lineStrip_ =
        platform::ScaledPicture(QSize(kStripMargin + reach + kStripMargin, panels_.title.height()),
                                QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    QPainter painter(&lineStrip_);
    painter.setFont(panels_.title.canvasFont());
    painter.setPen(panels_.title.canvasFontColor());
    DrawTextAt(painter, kStripMargin, 0, line);
    painter.end();

    // Black past the second copy as far as the panel can show while the
    // first copy scrolls out, so that one copy from the tape paints the
    // whole panel.
    const int tapeWidth = std::max(measuredWidth_ + platform::SkinSize(lineStrip_).width(),
                                   measuredWidth_ + kStripMargin + panels_.title.width());
    titleTape_ = platform::ScaledPicture(QSize(tapeWidth, panels_.title.height()),
                                         QImage::Format_RGB32, Qt::black);
    QPainter tape(&titleTape_);
    tape.drawImage(0, 0, lineStrip_);
    tape.drawImage(measuredWidth_, 0, lineStrip_);
    tape.end();
    controls::XcbSurface* server = panels_.title.serverSurface();
    tapeOnServer_ = server != nullptr && server->SetStrip(titleTape_);
}

bool StatusDisplay::TapeFits(const QImage& canvas) const {
    return canvas.format() == QImage::Format_RGB32 && canvas.height() == titleTape_.height() &&
           canvas.devicePixelRatio() == titleTape_.devicePixelRatio();
}

void StatusDisplay::CopyTitleFromTape(QImage& canvas, int start) {
    const int from = std::clamp(start, 0, canvas.width());
    const int to = std::clamp(start + titleTape_.width(), from, canvas.width());
    const int tapeFrom = from - start;
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const auto* tape = reinterpret_cast<const QRgb*>(titleTape_.constScanLine(y));
        std::fill(row, row + from, QRgb(0xFF000000));
        std::copy(tape + tapeFrom, tape + tapeFrom + (to - from), row + from);
        std::fill(row + to, row + canvas.width(), QRgb(0xFF000000));
    }
}

void StatusDisplay::DrawTitle(const Shown& next) {
    titleFromTape_ = false;
    // A scrolling tick: two copies a line's width apart, the tape's picture.
    // Device column x of the panel shows tape column x - start.
    const int leftmost = next.Leftmost();
    const int start = (leftmost - kStripMargin) * int(titleTape_.devicePixelRatio());
    if (next.scrolling && std::abs(next.secondX - next.titleX) == measuredWidth_ &&
        TapeFits(panels_.title.Picture())) {
        controls::XcbSurface* server = panels_.title.serverSurface();
        // The server takes the tape once the window is on the screen.
        if (server != nullptr && !tapeOnServer_)
            tapeOnServer_ = server->SetStrip(titleTape_);
        if (server != nullptr && tapeOnServer_) {
            // The canvas stays what the window shows, for its next expose.
            QImage& canvas = panels_.title.quietCanvas();
            CopyTitleFromTape(canvas, start);
            titleFromTape_ = server->ShowStrip(start, canvas.size());
            if (titleFromTape_)
                return;
        }
        CopyTitleFromTape(panels_.title.canvas(), start);
        return;
    }
    controls::CanvasPainter painter(panels_.title);
    painter.fillRect(panels_.title.canvas().rect(), Qt::black);
    if (next.scrolling) {
        // The line as drawn once; both copies are that picture.
        painter.drawImage(next.titleX - kStripMargin, 0, lineStrip_);
        painter.drawImage(next.secondX - kStripMargin, 0, lineStrip_);
        return;
    }
    DrawTextAt(painter, next.titleX, 0, next.title);
    if (!next.overTitle.isEmpty())
        DrawTextAt(painter, next.titleX, 0, next.overTitle);
}

void StatusDisplay::DrawInfo(const Shown& next) {
    controls::TTavoPanel& panel = panels_.info;
    {
        QuietPainter painter(panel);
        painter.fillRect(panel.quietCanvas().rect(), Qt::black);
        painter.setPen(kInfoColour);
        DrawTextAt(painter, 0, 0, next.info);
        painter.setPen(Qt::white);
        DrawTextAt(painter, CpuX, 0, next.cpu);
    }
    panel.showCanvas();
}

void StatusDisplay::DrawTime(const Shown& next) {
    controls::TTavoPanel& panel = panels_.time;
    {
        QuietPainter painter(panel);
        painter.fillRect(panel.quietCanvas().rect(), Qt::black);
        DrawTextAt(painter, 0, 0, next.time);
    }
    panel.showCanvas();
}

}  // namespace tavo::mainwindow
