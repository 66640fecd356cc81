#include "ui/window/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QRect>

#include "book/memo_file_writer.h"
#include "calc/calc_messages.h"
#include "calc/caret_line_calc.h"
#include "files/atomic_file.h"
#include "files/program_dir.h"
#include "files/state_folder.h"
#include "process/app_error.h"
#include "settings/settings_file.h"
#include "text/cp932_codec.h"
#include "text/date_time_format.h"
#include "ui/boxes/rename_box.h"
#include "ui/find/book_finder.h"
#include "ui/history/history_restore.h"
#include "ui/memo/composition.h"
#include "ui/memo/memo_context_menu.h"
#include "ui/memo/memo_editing.h"
#include "ui/saving/background_saver.h"
#include "ui/saving/book_merging.h"
#include "ui/saving/book_watcher.h"
#include "ui/shell/application.h"
#include "ui/shell/handler_guard.h"
#include "ui/shell/locale_info.h"
#include "ui/tabs/tab_strip_mouse.h"
#include "ui/window/accessible_widgets.h"
#include "ui/window/designed_fonts.h"
#include "ui/window/key_preview.h"
#include "ui/window/menu_bar_keys.h"
#include "ui/window/screen_areas.h"
#include "ui/window/shortcut_filter.h"
#include "ui/window/text_size_wheel.h"
#include "ui/window/window_border.h"
#include "ui/window/window_state.h"
#include "verinfo/about_help.h"
#include "verinfo/verinfo.h"

namespace vintora {

namespace {

// The area below the menu bar, and the two controls in it. As designed, the
// controls reach one pixel past its right and bottom edges, and the edit area
// overlaps the tab strip's last row.
constexpr int kClientWidth = 424;
constexpr int kClientHeight = 336;
constexpr QRect kTabStripRect(0, 0, kClientWidth + 1, 25);
constexpr QRect kMemoRect(0, 24, kClientWidth + 1, kClientHeight - 24 + 1);
constexpr int kDesignedLeft = 286;
constexpr int kDesignedTop = 100;
constexpr int kNoticeMs = 6000;  // how long the title bar tells of a merge, or the history

std::unique_ptr<KeptVersions> VersionsFor(const std::string& bookPath) {
    std::optional<std::string> folder =
        MachineStateFolder(bookPath, std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (!folder) return nullptr;
    return std::make_unique<KeptVersions>(*folder);
}

}  // namespace

TBook1::TBook1(Application& app, const std::string& programDir)
    : FApp(app),
      FSettingsPath(programDir + kSettingsFileName),
      FVersions(VersionsFor(programDir + kMemoFileName)),
      FStore(
          programDir + kMemoFileName, RealFileOps(), [] { return std::time(nullptr); },
          FVersions.get()) {
    InstallAccessibleWidgets();
    // Frameless with a title bar of its own: window managers never report a
    // double click on theirs, and always draw minimize and maximize.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFont(ProportionalFont(12));
    CreateControls();
    CreateMenu();
    Caption->SetCaption(QStringLiteral("VinTora"));
    FMemo = std::make_unique<QtMemo>(Memo1);
    FSaver = std::make_unique<BackgroundSaver>(
        FStore, [this] { return PendingBook(); }, app);
    FMerging = std::make_unique<BookMerging>(FBook, *FMemo, FStore, *FSaver, FVersions.get());
    connect(FMerging.get(), &BookMerging::merged, this, &TBook1::Merged);
    connect(FSaver.get(), &BackgroundSaver::historyNotice, this, &TBook1::ShowNotice);
    FHistory = new HistoryRestore(this, FBook, *FMemo, Memo1, NoteTab, FVersions.get(), [this] {
        if (FModes.Active()) FModes.LeaveBarMode(*this, MemoStayOnTop->isChecked());
    });

    ApplyTextSize(kDesignedTextSize);
    Move(kDesignedLeft, kDesignedTop);

    try {
        FormCreate();
    } catch (const std::exception& e) {
        FApp.ShowException(e);
    }
    connect(NoteTab, &QTabBar::currentChanged, this, Guarded(this, &TBook1::NoteTabChange));
    connect(Memo1->document(), &QTextDocument::contentsChanged, FSaver.get(),
            Guarded(FSaver.get(), &BackgroundSaver::Changed));
    connect(Caption, &TitleBar::captionDoubleClicked, this,
            Guarded(this, &TBook1::WMNCLButtonDblClk));
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TBook1::Timer1Timer));
    Timer1->start();
}

TBook1::~TBook1() = default;

void TBook1::CreateControls() {
    Caption = new TitleBar(this);
    MainMenu1 = new QMenuBar(this);

    FClient = new QWidget(this);
    FClient->resize(kClientWidth, kClientHeight);

    // Screen readers hear a tab bar by its selected tab's name, so the strip
    // is named by a panel of its own around it.
    auto* strip = new QWidget(FClient);
    strip->setGeometry(kTabStripRect);
    strip->setAccessibleName(QStringLiteral("ページのタブ"));
    NoteTab = new NoteTabBar(strip);
    NoteTab->resize(kTabStripRect.size());  // the whole of its panel
    for (int i = 0; i < kPageCount; ++i) NoteTab->addTab(QString());

    Memo1 = new MemoEdit(FClient);
    Memo1->setAccessibleName(QStringLiteral("メモ"));
    Memo1->setGeometry(kMemoRect);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);
    Memo1->installEventFilter(new ShortcutFilter(Memo1));
    UseMemoContextMenu(Memo1);
    auto* wheel = new TextSizeWheel(Memo1->viewport());
    connect(wheel, &TextSizeWheel::larger, this, Guarded(this, &TBook1::LargerText1Click));
    connect(wheel, &TextSizeWheel::smaller, this, Guarded(this, &TBook1::SmallerText1Click));
    new MenuBarKeys(MainMenu1, Memo1);
    auto* keys = new KeyPreview(this, Memo1, NoteTab);
    keys->SetBarMode([this] { return FModes.Active(); }, [this] { LeaveBarMode(); });
    connect(keys, &KeyPreview::calculateCaretLine, this,
            Guarded(this, &TBook1::CalculateCaretLine));
    // A hit shows only outside bar mode.
    FFinder = new BookFinder(this, FBook, Memo1, NoteTab, [this] {
        if (FModes.Active()) LeaveBarMode();
    });
    auto* mouse = new TabStripMouse(NoteTab);
    connect(mouse, &TabStripMouse::renameRequested, this, Guarded(this, &TBook1::RenameTab));

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

void TBook1::CreateMenu() {
    auto item = [this](QMenu* menu, const QString& caption, QKeyCombination shortcut,
                       void (TBook1::*handler)()) {
        QAction* action = menu->addAction(caption);
        if (shortcut != QKeyCombination()) action->setShortcut(QKeySequence(shortcut));
        connect(action, &QAction::triggered, this, Guarded(this, handler));
        return action;
    };
    const QKeyCombination none;

    QMenu* file = MainMenu1->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    S1 = item(file, QStringLiteral("保存(&S)"), Qt::CTRL | Qt::Key_S, &TBook1::S1Click);
    Restore1 = item(file, QStringLiteral("履歴から復元(&H)..."), none, &TBook1::Restore1Click);
    Exit1 = item(file, QStringLiteral("終了(&X)"), none, &TBook1::Exit1Click);

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("編集(&E)"));
    Undo1 = item(edit, QStringLiteral("元に戻す"), Qt::CTRL | Qt::Key_Z, &TBook1::Undo1Click);
    edit->addSeparator();
    Cut1 = item(edit, QStringLiteral("切り取り(&T)"), Qt::CTRL | Qt::Key_X, &TBook1::Cut1Click);
    Copy1 = item(edit, QStringLiteral("ｺﾋﾟｰ(&C)"), Qt::CTRL | Qt::Key_C, &TBook1::Copy1Click);
    Paste1 = item(edit, QStringLiteral("貼り付け(&P)"), Qt::CTRL | Qt::Key_V, &TBook1::Paste1Click);
    edit->addSeparator();
    NameChange = item(edit, QStringLiteral("タブ名変更(&M)"), none, &TBook1::NameChangeClick);
    N4 = item(edit, QStringLiteral("日付の挿入(&D)"), Qt::CTRL | Qt::Key_D, &TBook1::N4Click);
    edit->addSeparator();
    Find1 = item(edit, QStringLiteral("検索(&F)..."), Qt::CTRL | Qt::Key_F, &TBook1::Find1Click);
    FindNext1 = item(edit, QStringLiteral("次を検索"), Qt::Key_F3, &TBook1::FindNext1Click);
    FindPrevious1 =
        item(edit, QStringLiteral("前を検索"), Qt::SHIFT | Qt::Key_F3, &TBook1::FindPrevious1Click);
    // The same keys while the find box has the keyboard.
    FFinder->Box->addActions({Find1, FindNext1, FindPrevious1});

    QMenu* view = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    Bar1 = item(view, QStringLiteral("バー(&B)"), Qt::CTRL | Qt::Key_B, &TBook1::Bar1Click);
    VisibleTaskBar =
        item(view, QStringLiteral("タスクバー非表示"), none, &TBook1::VisibleTaskBarClick);
    VisibleTaskBar->setCheckable(true);
    MemoStayOnTop = item(view, QStringLiteral("メモは常に手前"), none, &TBook1::MemoStayOnTopClick);
    MemoStayOnTop->setCheckable(true);
    view->addSeparator();
    LargerText1 = item(view, QStringLiteral("文字を大きく"), Qt::CTRL | Qt::Key_Plus,
                       &TBook1::LargerText1Click);
    // Ctrl+= too: the plus key without Shift on many keyboards.
    LargerText1->setShortcuts({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal});
    SmallerText1 = item(view, QStringLiteral("文字を小さく"), Qt::CTRL | Qt::Key_Minus,
                        &TBook1::SmallerText1Click);
    StandardText1 = item(view, QStringLiteral("標準の大きさ"), Qt::CTRL | Qt::Key_0,
                         &TBook1::StandardText1Click);

    N1 = MainMenu1->addAction(QStringLiteral("ヴィントラについて"));
    connect(N1, &QAction::triggered, this, Guarded(this, &TBook1::N1Click));
    easyhelp = MainMenu1->addAction(QStringLiteral("手抜きヘルプ"));
    connect(easyhelp, &QAction::triggered, this, Guarded(this, &TBook1::easyhelpClick));
}

void TBook1::FormCreate() {
    FModes.Measure(*this);
    // This copy holds the single-instance lock: no save of these files runs.
    for (const std::string& path : {FStore.Path(), FSettingsPath}) RemoveLeftoverTemporaries(path);
    MemoLoad loaded;
    bool read = true;
    try {
        loaded = FStore.Load(FBook, FApp);
    } catch (const AppError& e) {
        // Unreadable: the window opens on the designed empty book, whose
        // saves go beside the file, and nothing is merged into it.
        FApp.ShowException(e);
        read = false;
    }
    for (int i = 0; i < kPageCount; ++i) NoteTab->SetCaption(i, Cp932ToQt(FBook.Caption(i)));
    if (loaded.readSettings) ReadSettingsFile();
    ShowChosenPage(loaded.page);
    if (read) WatchBook();
}

void TBook1::WatchBook() {
    FWatcher = std::make_unique<BookWatcher>(FStore.Path(), [this](const std::string& path,
                                                                   WatchedKind kind) {
        // Our own write's folder event comes while the worker still tidies the
        // history; waiting for it here would stall typing on a big book.
        if (FSaver->Busy()) return ReadOutcome::NotNow;
        return kind == WatchedKind::Book ? FMerging->MergeBook(false) : FMerging->MergeCopy(path);
    });
}

void TBook1::Merged(const QString& notice) {
    for (int i = 0; i < kPageCount; ++i) NoteTab->SetCaption(i, Cp932ToQt(FBook.Caption(i)));
    ShowNotice(notice);
}

void TBook1::ShowNotice(const QString& notice) {
    FNotice = notice;
    FNoticeEnd.setRemainingTime(kNoticeMs);
    Timer1Timer();
}

void TBook1::ReadSettingsFile() {
    std::optional<WindowSettings> read =
        ReadSettings(FSettingsPath, {Top(), Left()}, SystemDecimalSeparator());
    if (!read) return;
    FModes.FBarTop = read->barTop;
    FModes.FBarLeft = read->barLeft;
    FModes.FNorTop = read->norTop;
    FModes.FNorLeft = read->norLeft;
    VisibleTaskBar->setChecked(read->visibleTaskBar);
    MemoStayOnTop->setChecked(read->memoStayOnTop);
    FFinder->Box->SetOptions(
        {.matchWidth = read->findMatchWidth, .matchCase = read->findMatchCase});
    Move(FModes.FNorLeft, FModes.FNorTop);
    if (read->memoStayOnTop) SetStayOnTop(true);
    ApplyTextSize(read->textSize);
}

void TBook1::ApplyTextSize(int size) {
    FTextSize = size;
    Memo1->setFont(FixedPitchFont(ScaledPixels(13, size)));
    NoteTab->setFont(ProportionalFont(ScaledPixels(12, size)));
    Caption->setFont(ProportionalFont(ScaledPixels(12, size)));
    LayOut();
}

// Title bar, menu bar and client area inside a border of one pixel. The bars grow with a larger
// text and keep their designed heights for a smaller one; the client area keeps its size, so
// the page gives the tabs what they need.
void TBook1::LayOut() {
    const int grown = std::max(FTextSize, kDesignedTextSize);
    const int titleHeight = ScaledPixels(TitleBar::kHeight, grown);
    const int stripHeight = ScaledPixels(kTabStripRect.height(), grown);
    const int menuTop = kBorderWidth + titleHeight;
    const int top = menuTop + MainMenu1->sizeHint().height();
    Caption->setFixedHeight(titleHeight);
    Caption->setGeometry(kBorderWidth, kBorderWidth, kClientWidth, titleHeight);
    MainMenu1->setGeometry(kBorderWidth, menuTop, kClientWidth, top - menuTop);
    FClient->move(kBorderWidth, top);
    NoteTab->parentWidget()->resize(kTabStripRect.width(), stripHeight);
    NoteTab->resize(kTabStripRect.width(), stripHeight);
    Memo1->setGeometry(kMemoRect.left(), stripHeight - 1, kMemoRect.width(),
                       kClientHeight - stripHeight + 2);
    FModes.FNormalHeight = top + kClientHeight + kBorderWidth;
    SetSize(kClientWidth + 2 * kBorderWidth,
            FModes.Active() ? FModes.FNormalHeight - kClientHeight : FModes.FNormalHeight);
}

void TBook1::ShowChosenPage(int page) {
    FBook.ShowPage(*FMemo, page);
    {
        QSignalBlocker quiet(NoteTab);  // selecting from code is no user change
        NoteTab->setCurrentIndex(page);
    }
    Memo1->setFocus();
}

// What is being composed belongs to the page it was typed on.
void TBook1::NoteTabChange(int index) {
    if (index < 0) return;
    CommitComposition(*Memo1);
    FBook.NoteTabChange(*FMemo, index);
    FSaver->Changed();
}

void TBook1::S1Click() { SaveAll(); }

void TBook1::Paste1Click() { PasteWithRewrite(*Memo1); }

void TBook1::N4Click() { AppendDateStamp(*Memo1); }

void TBook1::CalculateCaretLine() {
    int q = CaretLineIndex(*Memo1);
    const std::string programName =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    CaretLineResult result = vintora::CalculateCaretLine(
        QtToCp932(MemoLine(*Memo1, q)), [&](std::string_view function, std::string_view kind) {
            FApp.ShowMessage(MathErrorText(function, kind), programName, BoxIcon::Error);
        });
    switch (result.status) {
        case CaretLineStatus::kCalculated:
            ReplaceMemoLine(*Memo1, q, Cp932ToQt(result.line));
            break;
        case CaretLineStatus::kSuffixError:
            FApp.ShowMessage(kSuffixErrorText, kCalcErrorCaption, BoxIcon::Error);
            break;
        case CaretLineStatus::kExpressionError:
            FApp.ShowMessage(Cp932ToUtf8(result.expression), "VinTora", BoxIcon::None);
            FApp.ShowMessage(kExpressionErrorText, kCalcErrorCaption, BoxIcon::Error);
            break;
    }
}

void TBook1::RenameTab(int k) {
    std::optional<QString> caption = AskTabCaption(this, NoteTab->Caption(k));
    if (!caption || FApp.IsEnding()) return;
    FBook.SetCaption(k, QtToCp932(*caption));
    NoteTab->SetCaption(k, *caption);
    FSaver->Changed();
}

void TBook1::Find1Click() { FFinder->Open(); }

void TBook1::FindNext1Click() { FFinder->FindNext(); }

void TBook1::FindPrevious1Click() { FFinder->FindPrevious(); }

void TBook1::Restore1Click() {
    FSaver->Finish();  // the history is read once a save in flight has tidied it
    FHistory->Open();
}

void TBook1::Exit1Click() { close(); }

void TBook1::Undo1Click() { FBook.Undo1Click(*FMemo); }

// A composition is committed on its page before the page is hidden or shown again.
void TBook1::Bar1Click() {
    if (FModes.Active()) return;
    CommitComposition(*Memo1);
    FModes.EnterBarMode(*this);
}

void TBook1::LeaveBarMode() {
    CommitComposition(*Memo1);
    FModes.LeaveBarMode(*this, MemoStayOnTop->isChecked());
}

void TBook1::WMNCLButtonDblClk() {
    CommitComposition(*Memo1);
    FModes.CaptionDoubleClicked(*this, MemoStayOnTop->isChecked());
}

void TBook1::MemoStayOnTopClick() { SetStayOnTop(MemoStayOnTop->isChecked()); }

void TBook1::N1Click() {
    VerInfo info;
    FApp.ShowMessage(AboutText(info), kAboutCaption, BoxIcon::Question);
}

void TBook1::easyhelpClick() { FApp.ShowMessage(kHelpText, kHelpCaption, BoxIcon::None); }

QString TBook1::Clock() const {
    static const DateTimeLocale locale = SystemDateTimeLocale();
    return QString::fromStdString(FormatDateTime("yy-mm-dd(ddd) hh:nn.ss", LocalNow(), locale));
}

// Screen readers hear of the caption when more than the clock's seconds
// changed: once a minute while only the clock moves, not every second.
void TBook1::ShowCaption(const QString& clock, const QString& caption) {
    const QString told = QString(caption).remove(clock.size() - 2, 2);
    Caption->SetCaption(caption, told != FToldCaption);
    FToldCaption = told;
}

void TBook1::ShowClockCaption() {
    if (FNoticeEnd.hasExpired()) FNotice.clear();
    const QString clock = Clock();
    ShowCaption(clock, FNotice.isEmpty() ? clock : clock + " | " + FNotice);
}

void TBook1::Timer1Timer() {
    SetSkipTaskbar(this, VisibleTaskBar->isChecked());
    if (FModes.Active() || !FNoticeEnd.hasExpired()) {
        ShowClockCaption();
    } else {
        const QString clock = Clock();
        ShowCaption(clock, clock + " | " + NoteTab->Caption(FBook.CurrentPage()));
    }
}

int TBook1::ClientHeight() const { return kClientHeight; }

// Only the window moves: the position asked for stays in the fields, and so
// in the settings file, for a monitor that is there again at the next start.
void TBook1::Move(int left, int top) {
    const ScreenRect placed = OnScreen({left, top, width(), height()}, AvailableScreenAreas());
    move(placed.left, placed.top);
}

void TBook1::SetStayOnTop(bool on) {
    FStayOnTop = on;
    vintora::SetStayOnTop(this, on);
    // A box below a window kept on top would be out of reach.
    vintora::SetStayOnTop(FFinder->Box, on);
    vintora::SetStayOnTop(FHistory->Box, on);
}

std::optional<BytesToSave> TBook1::PendingBook() {
    if (FWatcher && FWatcher->BookSettling()) return std::nullopt;
    return [book = FMerging->MergedBook()] { return MemoFileBytes(book); };
}

void TBook1::SaveAll() {
    // A book that comes in between the merge and the write is merged too;
    // one that keeps coming is replaced at last, kept in the state folder.
    constexpr int kMerges = 5;
    std::string shown;
    SaveResult result = SaveResult::ChangedOnDisk;
    for (int merge = 1; result == SaveResult::ChangedOnDisk; ++merge) {
        try {
            FMerging->MergeBook(true);
        } catch (const AppError&) {
            // Unreadable: the save keeps it beside before writing.
        }
        shown = FMemo->Text();
        result = FSaver->SaveNow(MemoFileBytes(FBook, shown),
                                 merge < kMerges ? SaveMode::UnlessChanged : SaveMode::Force);
    }
    FBook.SetPage(FBook.CurrentPage(), SplitLines(shown));
    // A run that could not read the memo file never read the settings either.
    if (result == SaveResult::Beside) return;
    const FindOptions find = FFinder->Box->Options();
    WriteSettings(FSettingsPath, {FModes.FBarTop, FModes.FBarLeft, FModes.FNorTop, FModes.FNorLeft,
                                  VisibleTaskBar->isChecked(), MemoStayOnTop->isChecked(),
                                  find.matchWidth, find.matchCase, FTextSize});
}

void TBook1::paintEvent(QPaintEvent*) { PaintWindowBorder(*this); }

// Qt gives the keyboard back to no hidden widget when the window is active
// again (after a box): the edit area, hidden in bar mode, takes it itself, so
// that the next key ends bar mode and is typed.
bool TBook1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && FModes.Active())
        Memo1->setFocus(Qt::ActiveWindowFocusReason);
    return QWidget::event(event);
}

void TBook1::closeEvent(QCloseEvent* event) {
    event->accept();
    FApp.quit();
}

bool TBook1::FormDestroy() {
    FWatcher.reset();
    FSaver->Finish(true);
    Timer1->stop();
    try {
        SaveAll();
    } catch (const std::exception& e) {
        FApp.ShowException(e);
        return false;
    }
    return true;
}

}  // namespace vintora
