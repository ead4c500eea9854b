#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Reads what the shown windows put in front of a user of the Chinese interface: the texts
// of labels, buttons, check boxes, menu entries, tool tips, placeholders, the read-only
// text of text boxes and the titles of top-level windows. It reports every text that is a
// key or a class name, English words outside the designed error texts, or a placeholder
// nobody filled, and every text wider than the part of its widget that shows it, measured
// with the widget's own font (the one its style sheets give it).
class ScreenTextCheck
{
public:
    // One line per fault: where, what, and the text; empty when every text reads well.
    static QStringList faultsOnScreen();
    // The same for one widget and its shown children.
    static QStringList faultsIn(QWidget* window);

    // What is wrong with a text a user reads; empty when nothing is.
    static QString readingFault(const QString& text);
    // The texts the design gives in English, with the reason each may show.
    static const QList<QPair<QString, QString>>& englishByDesign();

private:
    static void checkWidget(QWidget* widget, QStringList& faults);
    static void checkText(QWidget* widget, const QString& what, const QString& text,
                          QStringList& faults);
    static void checkWidth(QWidget* widget, const QString& what, const QString& text, int available,
                           QStringList& faults);
};
