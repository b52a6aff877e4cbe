#pragma once
// The status display of the main window, redrawn by its 20 ms tick: the
// scrolling title line (or a read-out while a slider is held), the info line
// with sample rate, bit rate and processor load, and the time in brackets,
// elapsed or remaining. A panel is repainted only when its picture changes;
// nothing but text is made per tick.

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace tavo::audio {
class AudioLibrary;
}
namespace tavo::controls {
class TTavoPanel;
class XcbTimedStrip;
struct SliderState;
}  // namespace tavo::controls
namespace tavo::engine {
class StreamPlayer;
class Transport;
}  // namespace tavo::engine
namespace tavo::playlist {
class TrackList;
struct TMusicInfo;
}  // namespace tavo::playlist

namespace tavo::mainwindow {

class StatusDisplay {
  public:
    struct Panels {
        controls::TTavoPanel& title;  // TavoPanelText
        controls::TTavoPanel& info;   // CpuPanel
        controls::TTavoPanel& time;   // TimePanel
    };
    struct Sources {
        audio::AudioLibrary& audio;
        const engine::StreamPlayer& player;
        const engine::Transport& transport;
        const playlist::TrackList& tracks;
        const controls::SliderState& sliders;
    };

    // What a tick put on the panels.
    struct Shown {
        QString title;      // the scrolling line or the slider read-out
        QString overTitle;  // the seek read-out drawn over the volume one
        int titleX = 0;     // where it was drawn
        int secondX = 0;    // the second copy of a scrolling line
        bool scrolling = false;
        // The copy of a scrolling line furthest left.
        int Leftmost() const { return std::min(titleX, secondX); }
        QString info;  // ".:44 Khz 128 Kbps"
        QString cpu;   // "CPU%  0,50"
        QString time;  // "[01:05]"
        bool operator==(const Shown&) const = default;
    };

    static constexpr int ReadoutX = 30;  // left of the slider read-outs
    // A second of ticks: how long the figures are still read after a change.
    static constexpr int kSettleTicks = 50;
    static constexpr int CpuX = 96;  // left of the processor load

    StatusDisplay(Panels panels, Sources sources);
    ~StatusDisplay();

    // Left edge of the scrolling title; the tick moves it one pixel left, a
    // drag of the title sets it.
    int TitleTextX = 0;
    // False: elapsed time; true: remaining time.
    bool ShowTimeLeft = false;

    void Tick();
    const Shown& LastShown() const { return shown_; }

    // Whether the current stream plays. While it does, every tick reads the
    // time and the processor load; otherwise they are read only for a second
    // after a change (the sound's last moments and the library's last load
    // figure), after Refresh and when the time's direction flips, and the
    // ticks move the title alone.
    void SetLive(bool live);
    bool Live() const { return live_; }
    // The time or the load may have changed without the stream playing: a
    // seek, a stop, another stream, or a window seen again.
    void Refresh() { settleTicks_ = kSettleTicks; }
    // Whether the next tick reads the time and the processor load.
    bool ReadsFigures() const {
        return live_ || settleTicks_ > 0 || !time_.made || !cpu_.made ||
               ShowTimeLeft != timeLeftRead_;
    }

    // The library's processor load with two decimals, at most four
    // significant digits, in the locale's decimal separator.
    static QString CpuLoadText(double load, const QLocale& locale);

    // The title on the X server's clock. While the ticks would move nothing
    // but the title, the server can show its frames itself, one tick apart,
    // and the ticks stop; the title is taken back before anything else
    // changes.
    //
    // Whether the last tick drew the title from the tape the server holds
    // and the next would change nothing but the title.
    bool OnlyTitleMoves();
    // Hands the title's frames from the next tick on to the server, every
    // `intervalMs`; false where the server cannot take them.
    bool HandTitleToServer(int intervalMs);
    bool TitleOnServer() const { return serverTitle_ != nullptr; }
    // While the title is on the server: queues its next frames. False once
    // anything but the title would change or the server cannot go on; the
    // title is then to be taken back.
    bool KeepTitleOnServer();
    // Shows the frame the server's clock has reached through the panel
    // itself and goes on from there at the next tick.
    void TakeTitleBack();

  private:
    // The entry of the current track; an empty one when CurrentTrack names no
    // line of the list.
    const playlist::TMusicInfo& CurrentInfo() const;
    // The time in brackets, formatted only when its whole second changes.
    const QString& TimeText();
    // The processor load line, formatted only when the library's figure
    // changes (twice a second).
    const QString& CpuText();
    // The sample and bit rate line, formatted only when they change.
    const QString& InfoText(const playlist::TMusicInfo& track);
    // Play time and title as they scroll, composed only when they change.
    const QString& ScrollingLine(const playlist::TMusicInfo& track);
    // Draws the scrolling line once into lineStrip_ and measures it.
    void RenderLine(const QString& line);
    // Whether the next tick would change nothing but the title.
    bool NothingButTitle();
    void DrawTitle(const Shown& next);
    // Whether titleTape_ can be copied into `canvas` as it is.
    bool TapeFits(const QImage& canvas) const;
    // The scrolling line's two copies copied from titleTape_, without a
    // painter: device column x of the canvas shows tape column x - start.
    void CopyTitleFromTape(QImage& canvas, int start);
    void DrawInfo(const Shown& next);
    void DrawTime(const Shown& next);

    Panels panels_;
    Sources sources_;
    bool live_ = false;
    int settleTicks_ = 0;
    bool timeLeftRead_ = false;  // ShowTimeLeft when the time was last read
    QFontMetrics titleMetrics_;
    QLocale locale_;
    Shown shown_;
    bool drawn_ = false;  // nothing has been drawn yet
    // The last scrolling line, its width and its picture (white text on
    // transparent, kStripMargin pixels wider on each side for glyphs that
    // reach past their advance), kept while the line stays.
    static constexpr int kStripMargin = 2;
    QString measuredLine_;
    int measuredWidth_ = 0;
    QImage lineStrip_;
    // The black panel row with both copies drawn, the first at kStripMargin,
    // and black beyond as far as the panel reaches: what the panel shows
    // whenever the second copy follows the first.
    QImage titleTape_;
    bool tapeOnServer_ = false;   // the X server holds a copy of titleTape_
    bool titleFromTape_ = false;  // the last title drawn was copied on the server
    // The title's frames on the server's clock, from where the ticks left
    // the line.
    std::unique_ptr<controls::XcbTimedStrip> serverTitle_;
    int serverTitleFrom_ = 0;
    // The last texts of the info and time panels and what they came from.
    struct TextCache {
        QString text;
        int64_t from = 0;
        int64_t from2 = 0;
        bool made = false;
    };
    TextCache time_, info_, line_;
    QString lineDuration_, lineTitle_;
    float cpuLoad_ = 0;
    TextCache cpu_;
};

}  // namespace tavo::mainwindow
