/*
 * Sets each decimal spin box to a locale matching the program's separator and installs, once per
 * box, a key filter that rewrites a typed comma or period into that separator. The filter sends a
 * new key event to the box; it sees that event again but lets it through, because its text now
 * equals the separator.
 */
#include "ui/base/number_spin_box.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>

namespace morvane::ui {

namespace {

// Turns a typed "," or "." into the box's own decimal separator.
class SeparatorKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        auto *box = qobject_cast<QDoubleSpinBox *>(watched);
        if (!box || (typed != QLatin1String(",") && typed != QLatin1String(".")))
            return false;
        // With a German box a typed "." becomes a "," key press; with a C-locale box a typed ","
        // becomes ".".
        const QString separator = box->locale().decimalPoint();
        if (typed == separator)
            return false;
        QKeyEvent replaced(QEvent::KeyPress, separator == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period,
                           key->modifiers(), separator, key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(box, &replaced);
        // Swallows the original key so only the replacement reaches the box.
        return true;
    }
};

}  // namespace

void useProgramNumbers(QDoubleSpinBox *box, const base::FormatSettings &format)
{
    QLocale numbers = format.decimalSeparator == u',' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    // A "." typed into a German box is the separator, never a thousands mark.
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    box->setLocale(numbers);
    // The property marks boxes that already carry the filter, so a second call on the same window
    // changes the locale but adds no second filter.
    if (!box->property("separatorKeys").toBool()) {
        box->setProperty("separatorKeys", true);
        // The filter is parented to the box and is deleted with it.
        box->installEventFilter(new SeparatorKeys(box));
    }
}

void useProgramNumbers(QWidget *window, const base::FormatSettings &format)
{
    for (QDoubleSpinBox *box : window->findChildren<QDoubleSpinBox *>())
        useProgramNumbers(box, format);
}

}  // namespace morvane::ui
