#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Decodes application/x-www-form-urlencoded request bodies: items split at "&", name and
// value at the first "=", "+" read as a blank, "%XX" escapes decoded, the result UTF-8.
// Decoding takes time in proportion to the body's length, however many items it holds.
class FormDecoder
{
public:
    // The decoded items of one body, in the order received.
    class Form
    {
    public:
        using Item = QPair<QString, QString>;

        const QVector<Item>& items() const { return m_items; }
        bool has(const QString& name) const;
        // The value of the item, or an empty text when the body has no such item.
        QString value(const QString& name) const;
        // What is wrong when the body lacks one of items or sends one of needed empty,
        // else an empty text.
        QString missingItem(const QStringList& items, const QStringList& needed) const;

    private:
        friend class FormDecoder;
        QVector<Item> m_items;
        QHash<QString, int> m_index; // name -> its item
    };

    // False with a description when the body is not a well-formed form: a broken escape,
    // text that is not UTF-8, an item without a name or an item named twice.
    static bool decode(const QByteArray& body, Form* form, QString* error);

private:
    static bool percentDecode(const QByteArray& text, QString* decoded);
};
