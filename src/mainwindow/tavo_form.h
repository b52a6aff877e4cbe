#pragma once
// The main window, class name "TTavoForm": a borderless 275 x 116 window built
// entirely of skin pictures, the fourth the application creates. Its
// construction has the application start the audio device and read the
// settings, builds the controls in a fixed order at fixed places and applies
// the skin; it receives the hand-off of a second start and the end-of-stream
// event; closing it has the application save the settings, fades the sound
// out and has the application end the player.
//
// The work is split by job: construction and layout (tavo_form_layout.cpp),
// skin application and the skin menu (tavo_form_skin.cpp), mouse handling
// (tavo_form_mouse.cpp), placement with snapping (tavo_form_placement.cpp),
// commands, keys, menu and close (tavo_form_commands.cpp) and the status tick
// (status_display.*).

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/pos_bar.h"
#include "controls/slider_state.h"
#include "controls/tavo_box.h"
#include "controls/tavo_button.h"
#include "controls/tavo_panel.h"
#include "controls/volume_bar.h"
#include "controls/window_exposure.h"
#include "mainwindow/main_window_host.h"
#include "mainwindow/status_display.h"
#include "playlistwindow/play_list_commands.h"
#include "skins/skin_color.h"
#include "skins/skin_list.h"
#include "visualization/analyzers.h"

#include "mainwindow/main_window_host.h"

namespace tavo::audio {
class AudioLibrary;
}
namespace tavo::engine {
class StreamPlayer;
class Transport;
class UserMessages;
}  // namespace tavo::engine
namespace tavo::playlist {
class TrackList;
class TTavoPlayList;
}  // namespace tavo::playlist
namespace tavo::equalizer {
class TEqForm;
}
namespace tavo::platform {
class AppDir;
}
namespace tavo::skins {
class SkinDir;
class SkinPainter;
struct AnalyzerSettings;
}  // namespace tavo::skins

namespace tavo::mainwindow {

class TNewMenuItem;
class SkinDrop;

class TTavoForm : public QWidget, public playlist::PlayListCommands {
    Q_OBJECT
  public:
    // The window's title, which is the player's name on the desktop too.
    static constexpr char Caption[] = "Tavo - Media Player";
    static constexpr int DesignedLeft = 734;
    static constexpr int DesignedTop = 119;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 116;
    static constexpr int StatusIntervalMs = 20;
    // The close fade: one volume percent every this many milliseconds.
    static constexpr int CloseFadeStepMs = 10;

    // What the main window works with; all of it outlives the window.
    struct Context {
        MainWindowHost& host;
        audio::AudioLibrary& audio;
        engine::UserMessages& messages;
        engine::StreamPlayer& player;
        engine::Transport& transport;
        playlist::TrackList& tracks;
        const platform::AppDir& appDir;  // where the Skins folder is
        skins::SkinDir& skinDir;
        playlist::TTavoPlayList& playList;
        equalizer::TEqForm& eqForm;
        // The files of the command line: none, one, or several that all
        // name files.
        QStringList startFiles;
    };

    // Throws skins::SkinBitmapError when a skin bitmap the controls need
    // cannot be loaded, and skins::SkinColorError for a bad skin.ini colour:
    // the player does not start then.
    explicit TTavoForm(Context context, QWidget* parent = nullptr);
    ~TTavoForm() override;

    // False when the audio device could not be started: the player must end
    // at once (the reasons have been shown) and the window is not usable.
    bool AudioStarted() const { return audioStarted_; }

    // Acts on one hand-off text of a second start: " <path>", or several
    // paths after the space, each ended by a NUL but the last.
    void OpenHandedFile(const QString& text);
    // The session ends: a close fade that runs is cut short, and a close
    // asked for later ends at once.
    void CutShortForSessionEnd();
    // The first showing: plays and lists the command-line file.
    void FormShow();

    // Skins: loads the bitmaps of `folder` (ending with "/") into all three
    // skinned windows and reads its skin.ini. A folder that lacks a skin file
    // shows the damaged-skin box and changes nothing but SkinDir.
    void ApplySkin(const QString& folder);
    // Converts a classic skin (.wsz file or folder of classic bitmaps) into
    // the user's cache and applies it; the damaged-skin box when it cannot.
    void ApplyClassicSkin(const QString& source);
    // Copies a dropped .wsz that converts into the user's skins folder and
    // applies it; the damaged-skin box for one that does not.
    void InstallDroppedSkin(const QString& archive);
    void SkinMenuItemClick(const TNewMenuItem& item);

    // Mouse handlers shared by the background, the title strip, the title line
    // and the buttons; coordinates in the sender's pixels.
    void ControlMouseDown(QObject* sender, int x, int y);
    void ControlMouseMove(QObject* sender, int x, int y);
    void ControlMouseUp(QObject* sender);

    // The click of a button or of the time display, told apart by the
    // sender's exact class and Name.
    void ButtonCommand(QObject* sender);
    // Esc, the media keys and the volume keys; other keys do nothing.
    void FormKeyDown(int key);
    void N20Click();       // "Добавить файлы"
    void SaveListClick();  // "Сохранить список..."
    // Writes the list to `fileName` as M3U8; says so in a message box when
    // it cannot.
    bool SaveList(const QString& fileName);
    // Appends `files` to the list, in order; the playing track stays.
    void AddFiles(const QStringList& files);

    // What the playlist window's media keys reach.
    void NextTrack() override;
    void PreviousTrack() override;
    void VolumeStep(int delta) override;

    // Moves the window to `place` after the snapping to the work area and to
    // the playlist window's edges.
    void MoveWindow(QPoint place);

    void Timer1Timer();

    // What the seek and volume bars publish while held; declared before them.
    controls::SliderState Sliders;

    // The fields of the window's users, in their order.
    bool Dragging = false;
    int DragX = 0;
    int DragY = 0;
    std::unique_ptr<controls::TTavoButton> PlayBtn, StopBtn, RandBtn, OpenBtn, RepBtn, PseBtn,
        MinBtn, CseBtn, MaxBtn;
    // The spectrum, the oscilloscope and the circle scope with their clock
    // AnalyzerTimer and the level meter's colour; they draw on AnalyzerBox
    // and LevelsBox and move PosBar.
    std::unique_ptr<visualization::Analyzers> Analyzer;
    std::unique_ptr<controls::TTavoPanel> MainPanel;
    std::unique_ptr<controls::TTavoBox> AnalyzerBox, LevelsBox;
    std::unique_ptr<controls::TTavoPanel> TavoPanelText, CpuPanel, TopPanel, TimePanel;
    std::unique_ptr<controls::TTavoButton> LeftTopButton;
    std::unique_ptr<controls::TPosBar> PosBar;
    std::unique_ptr<controls::TVolumeBar> VolumeBar;
    std::unique_ptr<controls::TTavoButton> NextBtn, PrevBtn;

    std::unique_ptr<StatusDisplay> Status;
    QTimer Timer1;
    // While the X server shows the title's frames on its own clock, Timer1
    // rests and this watch queues the next frames, twice a second, and sees
    // whether anything else is to change.
    QTimer TitleWatch;
    // Whether anyone can see the window; Timer1 and AnalyzerTimer stop while not.
    controls::WindowExposure Exposure{*this};

    // The popup menu and its items.
    QMenu MainMenu;
    QAction* N18 = nullptr;           // "О программе"
    QAction* N20 = nullptr;           // "Добавить файлы"
    QAction* SaveListItem = nullptr;  // "Сохранить список..."
    QMenu* N2 = nullptr;              // "Обложки": one item per usable skin
    QAction* Winamp1 = nullptr;       // "Плагины Winamp"
    QAction* N22 = nullptr;           // "Плагины"
    QAction* N24 = nullptr;           // "Выход"

    // The installed skins, listed once during construction.
    skins::SkinList SkinList;

  protected:
    bool event(QEvent* event) override;
    // While the title is on the server, any press, key, wheel or drop
    // anywhere takes it back first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The main window coming back from the taskbar brings the other two.
    void changeEvent(QEvent* event) override;

  private:
    // Construction and layout.
    void CreateControls();
    void CreateTextPanels();
    void CreateButtons();
    void WireMouse(controls::TTavoImage& control, bool moves);
    // Skins.
    void BuildSkinMenu();
    void ApplyAnalyzerSettings(const skins::AnalyzerSettings& settings);
    void PaintToggle(controls::TTavoButton& button, bool on);
    // A .wsz dropped on any of the three windows is installed.
    void AcceptSkinDrops();
    void ShowDamagedSkinBox();
    // Converts `from` into `converted`; false after the damaged-skin box.
    bool ConvertClassicSkin(const QString& from, const QString& converted);
    // Applies a converted classic skin that config.ini is to name `source`.
    void ApplyConvertedSkin(const QString& converted, const QString& source);
    // Names the window's skinned controls, the playlist's scroll bar and the
    // spectrum's background to `painter`.
    void AddSkinTargets(skins::SkinPainter& painter);
    // The places the settings gave pass through the snapping like any other
    // placement: the main window's and the playlist window's.
    void SnapPlacesFromSettings();
    // The clocks and figures that change only while a stream plays follow
    // the playback state.
    void FollowPlayback();
    // A tick of Timer1 itself: after half a second in which nothing but the
    // title moved, the title goes to the server's clock.
    void StatusTick();
    // The title back to Timer1, at the frame the server's clock has reached.
    void TakeTitleBack();
    // The status may change now: the title comes back to the ticks.
    void StatusChanged();
    int quietTicks_ = 0;
    // Commands.
    void CreateMainMenu();
    void ShowMainMenu();
    void MinimizeAll();
    bool FormClose();
    void FadeOut();

    Context context_;
    // The items of the skin submenu, in listing order.
    std::vector<std::unique_ptr<TNewMenuItem>> skinItems_;
    std::unique_ptr<SkinDrop> skinDrop_;
    bool audioStarted_ = false;
    bool shown_ = false;
    bool closing_ = false;
    bool endingAtOnce_ = false;  // Esc was pressed
    // The player's other windows that the last minimise sent away with this
    // one; they come back with it.
    std::vector<QPointer<QWidget>> minimizedWithMe_;
};

}  // namespace tavo::mainwindow
