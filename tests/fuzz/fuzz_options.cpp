// Option and link parsing. Any text, and links built from the input that name any entry
// of the table: a link only ever fires a link option, a command only a command option,
// and a text of neither form fires nothing. The switch lookups take any text.
#include "CommandParser.h"
#include "FuzzHome.h"
#include "FuzzInput.h"
#include "VokOptions.h"

#include <QList>

namespace {

// Fifteen names to match the `% 15` below, so each index byte reaches every entry; dashed, bare,
// differently cased and empty spellings all appear.
const char* const kNames[] = {"-login",
                              "-l",
                              "-joinmeeting",
                              "-",
                              "-startmeeting",
                              "-s",
                              "-endmeeting",
                              "-e",
                              "-timerquit",
                              "-t",
                              "joinmeeting",
                              "jm",
                              "",
                              "JoinMeeting",
                              "login"};

// What the table announced while one text was parsed.
QList<eOptionType>& announced()
{
    // Shared by the signal handler, which appends, and `parse`, which clears it before each
    // attempt and then reads it.
    static QList<eOptionType> kinds;
    return kinds;
}

VokOptions& options()
{
    // Runs once: `fuzzHome` goes first so any configuration the table writes lands in the
    // temporary folder, and connecting only once makes each match append exactly one entry.
    static VokOptions* table = [] {
        fuzzHome();
        VokOptions* instance = VokOptions::instance();
        QObject::connect(instance, &VokOptions::signal_optionRecieved,
                         [](const VokOption& option) { announced() << option.optionType(); });
        return instance;
    }();
    return *table;
}

void parse(const QString& text)
{
    const bool isCommand = text.startsWith(QLatin1Char('-'));
    const bool isLink = !isCommand && text.contains(QLatin1String("://"));
    // Both kinds are tried, each on a fresh option preset to that kind, so the check is on the
    // type the parse leaves behind.
    for (const eOptionType kind : {eOption_Cmd, eOption_Url}) {
        announced().clear();
        VokOption option;
        option.setOptionType(kind);
        const bool matched = options().parseOption(text, option);
        FUZZ_CHECK(matched == !announced().isEmpty(), "a match is announced once");
        if (!matched)
            continue;
        // The announced type must be the option's final type, whatever kind it was preset to.
        FUZZ_CHECK(announced() == QList<eOptionType>{option.optionType()}, "one announcement");
        if (isLink)
            FUZZ_CHECK(option.optionType() == eOption_Url, "a link fired a command option");
        else if (isCommand)
            FUZZ_CHECK(option.optionType() == eOption_Cmd, "a command fired a link option");
        else
            FUZZ_CHECK(false, "a text of neither form fired an option");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    parse(raw);

    FuzzInput input(data, size);
    // The input is read again from its start, so the first byte both begins `raw` and picks the
    // name: "a" (97) gives 97 % 15 = 7, "-e".
    const QString name = QString::fromLatin1(kNames[input.byte() % 15]);
    // Read through `c_str()`, each text ends at its first zero byte.
    const QString scheme = QString::fromUtf8(input.text().c_str());
    const QString host = QString::fromUtf8(input.text().c_str());
    const QString query = QString::fromUtf8(input.text().c_str());
    // Starts with the scheme, so this is a link unless the scheme begins with "-"; an empty scheme
    // still gives a link, since "://" does not start with "-".
    parse(scheme + QStringLiteral("://") + host + QLatin1Char('/') + name + QLatin1Char('?')
          + query);
    // A command when the name begins with "-"; otherwise, as "jm x", a text of neither form that
    // must fire nothing.
    parse(name + QLatin1Char(' ') + query);

    CommandParser parser;
    const QString value = parser.getParameterFromQstring(raw, name);
    FUZZ_CHECK(value.isEmpty() || raw.contains(value), "a switch value comes from the text");
    // Only checked for not crashing; the results are ignored.
    parser.isSetParameter(raw, name);
    parser.getallCommandSeprate(raw);
    return 0;
}
