#pragma once

#include "vokoptions_export.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// Kind of an option: written on the command line ("-name value") or as a link
// ("scheme://host/name?query").
enum eOptionType { eOption_Unset = 0, eOption_Cmd = 1, eOption_Url = 2 };

// One entry of the option table. The program derives its own option kinds and
// overrides the value parsers to turn the value text into a value.
class VOKOPTIONS_EXPORT VokOption
{
public:
    VokOption() = default;
    VokOption(const VokOption& other) = default;
    VokOption& operator=(const VokOption& other) = default;
    virtual ~VokOption();

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    QString longName() const { return m_longName; }
    void setLongName(const QString& name) { m_longName = name; }

    QString shortName() const { return m_shortName; }
    void setShortName(const QString& name) { m_shortName = name; }

    QString description() const { return m_description; }
    void setDescription(const QString& text) { m_description = text; }

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

    eOptionType optionType() const { return m_optionType; }
    void setOptionType(eOptionType type) { m_optionType = type; }

    virtual void printf();
    virtual bool isValid();
    virtual void parseCmdValue(const QString& text);
    virtual void parseUrlValue(const QString& text);

    // Hands text to the value parser of this option's kind; unset kinds ignore it.
    void parseValue(const QString& text);

    // Same option when the long names are equal, else when the short names are.
    bool isEqual(const VokOption& other) const;

private:
    int m_id = 0;
    QString m_longName;
    QString m_shortName;
    QString m_description;
    QVariant m_value;
    eOptionType m_optionType = eOption_Unset;
};

Q_DECLARE_METATYPE(VokOption)
