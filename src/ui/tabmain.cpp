/*
 * Builds the main window and connects its tabs, edit area and menu to the page book, the memo
 * store and the background saver. The constructor creates the widgets, then the memo adapter and
 * the saver, then loads the file, and only then listens for changes. A tab change goes through the
 * book, which works on the edit area, and then notifies the saver. Closing the window only ends
 * the event loop; the final save happens in FormDestroy, which must be called afterwards.
 */
#include "ui/tabmain.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeySequence>
#include <QMenu>

#include "book/memo_file_writer.h"
#include "ui/application.h"
#include "ui/background_saver.h"
#include "ui/shortcut_filter.h"

namespace vintora {

namespace {

constexpr int kClientWidth = 424;
constexpr int kClientHeight = 336;
constexpr int kDesignedLeft = 286;
constexpr int kDesignedTop = 100;

// Qt tries the families in order, so the installed font stands in where the designed one is
// absent.
QFont DesignedFont(const QString& designed, const QString& installed, int pixels) {
    QFont font;
    font.setFamilies({designed, installed});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TBook1::TBook1(Application& app, const std::string& memoPath)
    : FApp(app), FStore(memoPath) {
    setWindowTitle(QStringLiteral("VinTora"));
    // CustomizeWindowHint drops the default title bar buttons, so only the hints listed here
    // apply: a close button, but none to minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DesignedFont(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), 12));
    CreateControls();
    CreateMenu();
    // Needs Memo1 from CreateControls, and must come before the saver, whose callback reads the
    // text through FMemo.
    FMemo = std::make_unique<QtMemo>(Memo1);
    FSaver = std::make_unique<BackgroundSaver>(FStore, [this] { return PendingBytes(); }, app);

    move(kDesignedLeft, kDesignedTop);
    // The client area keeps its 336 pixels because the menu bar's height is added on top, so the
    // menu has to be filled by now.
    setFixedSize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());

    // A failed load is shown in a box and the window still opens.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        FApp.ShowException(e);
    }
    // Connected only after FormCreate, so that filling the tabs and the edit area does not count
    // as a user's change.
    connect(NoteTab, &QTabBar::currentChanged, this, &TBook1::NoteTabChange);
    connect(Memo1->document(), &QTextDocument::contentsChanged, FSaver.get(),
            &BackgroundSaver::Changed);
}

// Defined here because unique_ptr needs the complete BackgroundSaver, which the header only
// declares. Members are destroyed in reverse order, so FSaver goes before the FMemo, FStore and
// FBook it works with.
TBook1::~TBook1() = default;

void TBook1::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    NoteTab = new NoteTabBar(client);
    NoteTab->setGeometry(0, 0, 425, 25);
    for (int i = 0; i < kPageCount; ++i) NoteTab->addTab(QString());

    Memo1 = new QPlainTextEdit(client);
    // The edit area starts at 24 under a strip 25 high, so they overlap by one pixel; its bottom,
    // 24 + 313 = 337, lies one pixel past the client height of 336.
    Memo1->setGeometry(0, 24, 425, 313);
    Memo1->setFont(DesignedFont(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), 13));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);
    Memo1->installEventFilter(new ShortcutFilter(Memo1));

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

void TBook1::CreateMenu() {
    MainMenu1 = menuBar();
    // Adds one menu entry; a default QKeyCombination means no shortcut, and a null handler leaves
    // the entry disabled.
    auto item = [this](QMenu* menu, const QString& caption, QKeyCombination shortcut,
                       void (TBook1::*handler)()) {
        QAction* action = menu->addAction(caption);
        if (shortcut != QKeyCombination()) action->setShortcut(QKeySequence(shortcut));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        else
            action->setEnabled(false);  // its command is not built yet
        return action;
    };
    const QKeyCombination none;

    QMenu* file = MainMenu1->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    S1 = item(file, QStringLiteral("保存(&S)"), Qt::CTRL | Qt::Key_S, &TBook1::S1Click);
    Exit1 = item(file, QStringLiteral("終了(&X)"), none, &TBook1::Exit1Click);

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("編集(&E)"));
    Undo1 = item(edit, QStringLiteral("元に戻す"), Qt::CTRL | Qt::Key_Z, &TBook1::Undo1Click);
    edit->addSeparator();
    Cut1 = item(edit, QStringLiteral("切り取り(&T)"), Qt::CTRL | Qt::Key_X, nullptr);
    Copy1 = item(edit, QStringLiteral("ｺﾋﾟｰ(&C)"), Qt::CTRL | Qt::Key_C, nullptr);
    Paste1 = item(edit, QStringLiteral("貼り付け(&P)"), Qt::CTRL | Qt::Key_V, nullptr);
    edit->addSeparator();
    NameChange = item(edit, QStringLiteral("タブ名変更(&M)"), none, nullptr);
    N4 = item(edit, QStringLiteral("日付の挿入(&D)"), Qt::CTRL | Qt::Key_D, nullptr);

    QMenu* view = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    Bar1 = item(view, QStringLiteral("バー(&B)"), Qt::CTRL | Qt::Key_B, nullptr);
    VisibleTaskBar = item(view, QStringLiteral("タスクバー非表示"), none, nullptr);
    VisibleTaskBar->setCheckable(true);
    MemoStayOnTop = item(view, QStringLiteral("メモは常に手前"), none, nullptr);
    MemoStayOnTop->setCheckable(true);

    N1 = MainMenu1->addAction(QStringLiteral("ヴィントラについて"));
    N1->setEnabled(false);
    easyhelp = MainMenu1->addAction(QStringLiteral("手抜きヘルプ"));
    easyhelp->setEnabled(false);
}

void TBook1::FormCreate() {
    // Load fills FBook, so the captions can be read from it only afterwards.
    MemoLoad loaded = FStore.Load(FBook, FApp);
    for (int i = 0; i < kPageCount; ++i) NoteTab->SetCaption(i, Cp932ToQt(FBook.Caption(i)));
    ShowChosenPage(loaded.page);
}

void TBook1::ShowChosenPage(int page) {
    FBook.ShowChosenPage(*FMemo, page);
    {
        QSignalBlocker quiet(NoteTab);  // selecting from code is no user change
        NoteTab->setCurrentIndex(page);
    }
    Memo1->setFocus();
}

void TBook1::NoteTabChange(int index) {
    // QTabBar reports -1 when no tab is current.
    if (index < 0) return;
    FBook.NoteTabChange(*FMemo, index);
    FSaver->Changed();
}

void TBook1::S1Click() { SaveAll(); }

void TBook1::Exit1Click() { close(); }

void TBook1::Undo1Click() { FBook.Undo1Click(*FMemo); }

// The text is passed separately because edits to the shown page stay in the edit area until
// SaveAll copies them into the book.
std::string TBook1::PendingBytes() const { return MemoFileBytes(FBook, FMemo->Text()); }

void TBook1::SaveAll() {
    // The saver works on the same FStore, so it is finished before this direct save.
    FSaver->Finish();
    std::string shown = FMemo->Text();
    // The shown text becomes the book's page only once Save reports success; otherwise the page
    // keeps its old lines.
    if (FStore.Save(MemoFileBytes(FBook, shown))) {
        StringList& page = FBook.Page(FBook.CurrentPage());
        page = SplitLines(shown);
    }
}

void TBook1::closeEvent(QCloseEvent* event) {
    event->accept();
    FApp.quit();
}

void TBook1::FormDestroy() {
    // An exception from the last save is shown here instead of reaching the caller.
    try {
        SaveAll();
    } catch (const std::exception& e) {
        FApp.ShowException(e);
    }
}

}  // namespace vintora
