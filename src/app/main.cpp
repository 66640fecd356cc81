// vintora: the notepad. One copy per user; the book lives beside the program.
#include "platform/instance_lock.h"
#include "platform/program_dir.h"
#include "ui/application.h"
#include "ui/platform_choice.h"
#include "ui/tabmain.h"

int main(int argc, char** argv) {
    // A second copy ends before it touches any file or shows anything.
    if (!vintora::AcquireInstanceLock("quibrel-Vorlax!OriginalAppClass:vintora")) return 1;

    vintora::ChoosePlatform();
    vintora::Application app(argc, argv);
    vintora::TBook1 book(app, vintora::ProgramDirectory());
    if (!app.IsEnding()) {
        book.show();
        app.exec();
    }
    book.hide();
    bool saved = book.FormDestroy();
    // Ended by a signal or the session's end, nobody saw the failure's box.
    return saved || !app.IsEnding() ? 0 : 1;
}
