// The tab captions as the window draws them: whole when they fit a 42 px tab,
// otherwise from their start and cut at the tab's edge, never with "…".
#include <QPaintEngine>
#include <QPaintEngineState>
#include <QPainter>
#include <QTextItem>

#include "ui_test_support.h"

using namespace vintora;

namespace {

// A paint device that keeps the texts drawn on it, where they went and the
// clip they were drawn under, in device coordinates.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QRectF box;   // the text's advance and line height
        QRectF clip;  // empty: unclipped
    };

    explicit TextRecorder(QSize size) : FSize(size) {}
    // A const method has to hand out a writable engine, which is why FEngine is mutable.
    QPaintEngine* paintEngine() const override { return &FEngine; }
    const std::vector<Drawn>& Texts() const { return FEngine.texts; }

protected:
    // Describes a 32-bit surface at 96 dpi with a pixel ratio of 1, so one logical pixel is one
    // device pixel and recorded positions compare directly with widget coordinates.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return FSize.width();
            case PdmHeight:
                return FSize.height();
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            // The same ratio of 1 in Qt's fixed-point scale; the two answers have to agree.
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features makes the painter pass text on as text, with its transform still
        // to be applied, instead of emulating what the engine lacks.
        Engine() : QPaintEngine(AllFeatures) {}
        std::vector<Drawn> texts;

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Nothing is tracked here, because drawTextItem() asks the painter for its transform and
        // clip at the moment of drawing.
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font());
            // The point given is the start of the baseline, so the top lies one ascent higher: a
            // baseline at y 20 with an ascent of 12 gives a box from y 8.
            const QRectF box(at.x(), at.y() - metrics.ascent(),
                             metrics.horizontalAdvance(item.text()), metrics.height());
            const QTransform toDevice = painter()->transform();
            // The clip comes in logical coordinates like the box, so both go through the same
            // transform. Without clipping an empty rectangle is stored, which the test for long
            // captions rejects.
            texts.push_back({item.text(), toDevice.mapRect(box),
                             painter()->hasClipping()
                                 ? toDevice.mapRect(painter()->clipBoundingRect())
                                 : QRectF()});
        }
        Type type() const override { return User; }
    };

    QSize FSize;
    mutable Engine FEngine;
};

// What was drawn starting inside tab, joined left to right (a caption mixing
// scripts is drawn in several pieces), with the box it covers.
struct DrawnCaption {
    QString text;
    QRectF box;
    std::vector<QRectF> clips;
};
// A piece belongs to the tab in which it starts, even if it runs on past the edge. QRect::right()
// is the last pixel inside, hence the + 1: a tab 42 wide from x 126 has right() 167 and its edge
// at 168. Putting the tab's own centre x into the point leaves the height as the one thing
// contains() decides.
DrawnCaption DrawnIn(const TextRecorder& recorder, const QRect& tab) {
    std::vector<TextRecorder::Drawn> pieces;
    for (const auto& t : recorder.Texts())
        if (t.box.left() >= tab.left() && t.box.left() <= tab.right() + 1 &&
            tab.contains(QPoint(tab.center().x(), int(t.box.center().y()))))
            pieces.push_back(t);
    // Sorted by position, so the joined text does not depend on the order in which the pieces were
    // painted.
    std::sort(pieces.begin(), pieces.end(),
              [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
    DrawnCaption caption;
    for (const auto& piece : pieces) {
        caption.text += piece.text;
        caption.box = caption.box.isNull() ? piece.box : caption.box.united(piece.box);
        caption.clips.push_back(piece.clip);
    }
    return caption;
}

// The strip of w, drawn.
std::unique_ptr<TextRecorder> Drawn(const TBook1& w) {
    // As large as the strip, so that what lands on the recorder can be matched with tabRect().
    auto recorder = std::make_unique<TextRecorder>(w.NoteTab->size());
    w.NoteTab->render(recorder.get());
    return recorder;
}

}  // namespace

class NoteTabBarTest : public test::WindowTest {
    Q_OBJECT

private slots:
    void shortCaptionsShowWhole_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("two full-width") << "買物";
        QTest::newRow("two more full-width") << "予定";
        QTest::newRow("three half-width") << "P10";
        QTest::newRow("four half-width") << "TODO";
        // Qt reads a lone & in a tab's text as a shortcut mark and would not draw it; the caption
        // has to show it.
        QTest::newRow("ampersand") << "A&B";
    }
    void shortCaptionsShowWhole() {
        QFETCH(QString, caption);
        auto w = Open();
        w->NoteTab->SetCaption(3, caption);
        const QRect tab = w->NoteTab->tabRect(3);
        QCOMPARE(tab.width(), 42);

        const DrawnCaption drawn = DrawnIn(*Drawn(*w), tab);
        QCOMPARE(drawn.text, caption);
        // Both comparisons are strict: a caption that touches the tab's edge already fails, as it
        // may have been cut.
        QVERIFY2(drawn.box.left() > tab.left() && drawn.box.right() < tab.right() + 1,
                 qPrintable(QStringLiteral("drawn from %1 to %2 in a tab from %3 to %4")
                                .arg(drawn.box.left())
                                .arg(drawn.box.right())
                                .arg(tab.left())
                                .arg(tab.right())));
    }

    void longCaptionsAreCutAtTheTabsEdgeWithoutAnEllipsis() {
        auto w = Open();
        const QString caption = QStringLiteral("買い物リスト2024");
        w->NoteTab->SetCaption(3, caption);
        const QRect tab = w->NoteTab->tabRect(3);

        const auto recorder = Drawn(*w);
        const DrawnCaption drawn = DrawnIn(*recorder, tab);
        // How many pieces start inside the tab depends on the font, so any beginning of at least
        // two characters will do.
        QVERIFY2(drawn.text.size() >= 2 && caption.startsWith(drawn.text), qPrintable(drawn.text));
        // Starting within 6 px of the left edge shows that the text is cut at its end, not centred
        // and cut on both sides.
        QVERIFY(drawn.box.left() > tab.left() && drawn.box.left() < tab.left() + 6);
        // The cut comes from clipping, so every piece needs a clip of its own that lies within the
        // tab; otherwise text would spill over the neighbour.
        for (const QRectF& clip : drawn.clips) {
            QVERIFY(!clip.isEmpty());
            QVERIFY2(QRectF(tab).contains(clip), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(clip.x())
                                                                .arg(clip.y())
                                                                .arg(clip.width())
                                                                .arg(clip.height())));
        }
        // Looks at the pieces of the whole strip, not just those in the tab.
        for (const auto& piece : recorder->Texts()) QVERIFY(!piece.text.contains(QChar(0x2026)));
        // The cut is a matter of drawing; the stored caption keeps its full length.
        QCOMPARE(w->NoteTab->Caption(3), caption);
    }
};

// Open() takes the window's application from Application::Instance(), so that object must exist
// before the test runs.
int main(int argc, char** argv) {
    Application app(argc, argv);
    NoteTabBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "note_tab_bar_test.moc"
