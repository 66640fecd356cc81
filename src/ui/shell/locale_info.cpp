#include "ui/shell/locale_info.h"

#include <QLocale>
#include <QRegularExpression>

namespace vintora {

namespace {

// The first run of characters between two fields of a date or time format,
// e.g. "/" in "yyyy/MM/dd" or ":" in "HH:mm"; fallback when there is none.
std::string SeparatorIn(const QString& format, const QString& fields, const char* fallback) {
    static const QRegularExpression kQuoted(QStringLiteral("'[^']*'"));
    QString plain = QString(format).remove(kQuoted);
    int start = -1;
    for (int i = 0; i < plain.size(); ++i) {
        bool field = fields.contains(plain[i]);
        if (start < 0 && !field && i > 0) start = i;
        if (start >= 0 && field) return plain.mid(start, i - start).trimmed().toStdString();
    }
    return fallback;
}

}  // namespace

DateTimeLocale SystemDateTimeLocale() {
    QLocale locale = QLocale::system();
    DateTimeLocale result;
    std::string date = SeparatorIn(locale.dateFormat(QLocale::ShortFormat), "yMd", "/");
    result.dateSeparator = date.empty() ? "/" : date;
    std::string time = SeparatorIn(locale.timeFormat(QLocale::ShortFormat), "hHm", ":");
    result.timeSeparator = time.empty() ? ":" : time;
    for (int day = 0; day < 7; ++day)  // Qt counts from Monday = 1 to Sunday = 7
        result.shortDayNames[day] =
            locale.dayName(day == 0 ? 7 : day, QLocale::ShortFormat).toStdString();
    return result;
}

char SystemDecimalSeparator() {
    QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
}

}  // namespace vintora
