#include "ui/boxes/scrolling_box.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <memory>

namespace vintora {

namespace {

// The height a QMessageBox takes for its text: it sizes itself only while shown, so it is shown
// once where nobody sees it.
QSize MessageBoxSize(QMessageBox& box) {
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const QSize size = box.size();
    box.hide();
    box.setAttribute(Qt::WA_DontShowOnScreen, false);
    return size;
}

QPixmap StandardIcon(QMessageBox::Icon icon, const QWidget& box) {
    QStyle* style = box.style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const QStyle::StandardPixmap picture =
        icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
        : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
        : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                        : QStyle::SP_MessageBoxInformation;
    return style->standardIcon(picture, nullptr, &box)
        .pixmap(QSize(side, side), box.devicePixelRatioF());
}

}  // namespace

ScrollingBox::ScrollingBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                           const QRect& available, QWidget* owner)
    : QDialog(owner), FIcon(icon), FAvailable(available) {
    setWindowTitle(caption);
    auto* grid = new QGridLayout(this);
    if (icon != QMessageBox::NoIcon) {
        auto* picture = new QLabel(this);
        picture->setPixmap(StandardIcon(icon, *this));
        grid->addWidget(picture, 0, 0, Qt::AlignTop);
    }
    FText = new QTextEdit(this);
    FText->setPlainText(text);
    FText->setReadOnly(true);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FText->setFocusPolicy(Qt::NoFocus);
    FText->setFrameShape(QFrame::NoFrame);
    FText->viewport()->setAutoFillBackground(false);
    FText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A line with no space in it (a long expression) breaks anywhere, as in a QMessageBox.
    FText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextDocument* document = FText->document();
    document->setDocumentMargin(0);
    grid->addWidget(FText, 0, 1);
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    FButtons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(FButtons, 1, 0, 1, 2);
    OkButton()->setDefault(true);
    OkButton()->setFocus();
    // The button keeps the keyboard, and would take the arrow keys to move among buttons.
    OkButton()->installEventFilter(this);

    // As wide as its longest line, within the screen, and as tall as the screen lets it be.
    const int bar = FText->verticalScrollBar()->sizeHint().width();
    const int others = sizeHint().width() - FText->sizeHint().width();
    const int room = available.width() - kBoxFrameWidth - others - bar;
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, FText->fontMetrics().horizontalAdvance(line) + 1);
    const int width = std::max(std::min(widest, room), fontMetrics().averageCharWidth() * 20);
    FText->setFixedWidth(width + bar);
    document->setTextWidth(width);
    const int rest = sizeHint().height() - FText->sizeHint().height();
    const int tallest = available.height() - kBoxFrameHeight - rest;
    FText->setFixedHeight(
        std::max(std::min(qCeil(document->size().height()), tallest), fontMetrics().height()));
    setFixedSize(sizeHint());
}

// Qt keeps a dialog's left edge and title on the screen, not its right border.
void ScrollingBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QRect frame = frameGeometry();
    QPoint shift;
    if (frame.right() > FAvailable.right()) shift.rx() = FAvailable.right() - frame.right();
    if (frame.bottom() > FAvailable.bottom()) shift.ry() = FAvailable.bottom() - frame.bottom();
    if (!shift.isNull()) move(pos() + shift);
}

bool ScrollingBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    static constexpr std::pair<int, QAbstractSlider::SliderAction> kScrollKeys[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [scrollKey, action] : kScrollKeys) {
        if (key->key() == scrollKey && key->modifiers() == Qt::NoModifier) {
            FText->verticalScrollBar()->triggerAction(action);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDialog* NewFittingBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                       const QRect& available, QWidget* owner) {
    const auto newBox = [&] {
        auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, owner);
        box->setTextFormat(Qt::PlainText);
        return box;
    };
    // Measured on a box of its own: a window once shown hidden takes no later flag (on top)
    // the way a new one does.
    QSize size;
    {
        std::unique_ptr<QMessageBox> measured(newBox());
        size = MessageBoxSize(*measured);
    }
    if (size.height() + kBoxFrameHeight <= available.height() &&
        size.width() + kBoxFrameWidth <= available.width())
        return newBox();
    return new ScrollingBox(icon, caption, text, available, owner);
}

}  // namespace vintora
