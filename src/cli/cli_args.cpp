#include "cli/cli_args.h"

#include "settings/settings_store.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zarnex {

namespace {

enum Scope : unsigned {
    kNumber = 1u << 0,
    kDate = 1u << 1,
    kTag = 1u << 2,
    kIndividual = 1u << 3,
    kReports = 1u << 4,
    kBlock = kNumber | kDate | kTag, // the modes with the shared file-name block
    kRename = kBlock | kIndividual,
    kAnywhere = kRename | kReports,
};

// The scope bits of the modes follow the modes' numbers.
unsigned ScopeOf(RenameMode m) {
    static_assert(kNumber == 1u << int(RenameMode::Numbering) &&
                  kIndividual == 1u << int(RenameMode::Individual));
    return 1u << unsigned(m);
}

// State of one parse beyond the request itself.
struct Parse {
    CliRequest& r;
    QString option; // the option in hand, for messages
    QString error;
    std::optional<FilenameChoice> explicitChoice;
    std::optional<FilenameChoice> impliedChoice;
    QString impliedBy;

    // The shared file-name block of the mode's options (the scope of the
    // options that reach here rules Individual out).
    FilenameOptions& block() { return *FilenameBlockOf(r.options); }
    bool fail(const QString& message) {
        error = message;
        return false;
    }
    bool badValue(const QString& value, const QString& expected) {
        return fail(
            QStringLiteral("invalid value '%1' for %2 (expected %3)").arg(value, option, expected));
    }
    // Field texts refuse what no file name may hold; templates keep < and >.
    bool refuseChars(const QString& value, bool allowAngles) {
        static const QString all = QStringLiteral("\\/:*?\"<>|");
        for (QChar c : value) {
            if (all.contains(c) && !(allowAngles && (c == u'<' || c == u'>')))
                return fail(QStringLiteral("%1 may not contain '%2' (none of %3)")
                                .arg(option, c,
                                     allowAngles ? QStringLiteral("\\ / : * ? \" |")
                                                 : QStringLiteral("\\ / : * ? \" < > |")));
        }
        return true;
    }
    // A field of the file-name block picks its choice unless --filename did.
    bool imply(FilenameChoice c) {
        if (impliedChoice && *impliedChoice != c && !explicitChoice)
            return fail(QStringLiteral("%1 and %2 belong to different --filename choices; "
                                       "pick one with --filename")
                            .arg(impliedBy, option));
        impliedChoice = c;
        impliedBy = option;
        return true;
    }
};

using Apply = bool (*)(Parse& p, const QString& value);

struct OptionDef {
    const char* name;
    bool takesValue;
    unsigned scope;
    Apply apply;
};

template <typename T, std::size_t N>
std::optional<T> Lookup(const QString& word,
                        const std::array<std::pair<const char*, T>, N>& table) {
    for (const auto& [name, value] : table)
        if (word == QLatin1String(name))
            return value;
    return std::nullopt;
}

template <typename T, std::size_t N>
QString Choices(const std::array<std::pair<const char*, T>, N>& table) {
    QStringList names;
    for (const auto& entry : table)
        names << QLatin1String(entry.first);
    return names.join(u'|');
}

const std::array<std::pair<const char*, FilenameChoice>, 5> kChoices{{
    {"keep", FilenameChoice::Original},
    {"new", FilenameChoice::New},
    {"replace", FilenameChoice::Replace},
    {"add", FilenameChoice::Add},
    {"convert", FilenameChoice::Convert},
}};

const std::array<std::pair<const char*, NameConversion>, 8> kConversions{{
    {"name-upper", NameConversion::NameUpper},
    {"ext-upper", NameConversion::ExtensionUpper},
    {"all-upper", NameConversion::NameAndExtensionUpper},
    {"name-lower", NameConversion::NameLower},
    {"ext-lower", NameConversion::ExtensionLower},
    {"all-lower", NameConversion::NameAndExtensionLower},
    {"start-upper", NameConversion::NameStartUpper},
    {"first-upper", NameConversion::NameFirstUpper},
}};

const std::array<std::pair<const char*, CaseRule>, 7> kCaseRules{{
    {"upper", CaseRule::AllUpper},
    {"lower", CaseRule::AllLower},
    {"start-upper", CaseRule::StartUpper},
    {"start-lower", CaseRule::StartLower},
    {"first-upper", CaseRule::FirstUpper},
    {"first-lower", CaseRule::FirstLower},
    {"invert", CaseRule::Invert},
}};

const std::array<std::pair<const char*, ConvertTarget>, 3> kTargets{{
    {"name", ConvertTarget::Name},
    {"extension", ConvertTarget::Extension},
    {"both", ConvertTarget::NameAndExtension},
}};

const std::array<std::pair<const char*, DateSource>, 5> kDateSources{{
    {"created", DateSource::Creation},
    {"changed", DateSource::Change},
    {"captured", DateSource::Capture},
    {"today", DateSource::Today},
    {"media", DateSource::Media},
}};

const std::array<std::pair<const char*, PreviewSortOrder>, 6> kSortOrders{{
    {"name", PreviewSortOrder::NameAscending},
    {"name-desc", PreviewSortOrder::NameDescending},
    {"created", PreviewSortOrder::CreatedAscending},
    {"created-desc", PreviewSortOrder::CreatedDescending},
    {"changed", PreviewSortOrder::ChangedAscending},
    {"changed-desc", PreviewSortOrder::ChangedDescending},
}};

const std::array<std::pair<const char*, Clamps>, 6> kClamps{{
    {"()", Clamps::Round},
    {"[]", Clamps::Square},
    {"{}", Clamps::Curly},
    {"( )", Clamps::Round},
    {"[ ]", Clamps::Square},
    {"{ }", Clamps::Curly},
}};

const std::array<std::pair<const char*, OverwriteMode>, 3> kOverwrite{{
    {"ask", OverwriteMode::Ask},
    {"all", OverwriteMode::All},
    {"none", OverwriteMode::None},
}};

template <typename T, std::size_t N>
bool Pick(Parse& p, const QString& value, const std::array<std::pair<const char*, T>, N>& table,
          T& out) {
    if (auto v = Lookup(value, table)) {
        out = *v;
        return true;
    }
    return p.badValue(value, Choices(table));
}

// A whole number of at most maxDigits decimal digits, nothing else.
std::optional<qint64> Digits(const QString& value, int maxDigits) {
    if (value.isEmpty() || value.size() > maxDigits)
        return std::nullopt;
    for (QChar c : value)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return value.toLongLong();
}

// Each option is a name, whether it takes a value, where it applies, and a
// body that applies it to the parse state (p) with its value (v).
#define OPTION(NAME, VALUE, SCOPE, ...)                                                            \
    {                                                                                              \
        NAME, VALUE, SCOPE,                                                                        \
            []([[maybe_unused]] Parse & p, [[maybe_unused]] const QString& v) -> bool __VA_ARGS__  \
    }

const OptionDef kOptions[] = {
    // Anywhere.
    OPTION("json", false, kAnywhere,
           {
               p.r.json = true;
               return true;
           }),
    OPTION("lang", true, kAnywhere,
           {
               if (v.isEmpty() || v.contains(u'/'))
                   return p.badValue(v, QStringLiteral("a language code such as en or de"));
               p.r.language = v.toLower();
               return true;
           }),
    OPTION("delete-all", false, kReports,
           {
               p.r.deleteAllReports = true;
               return true;
           }),

    // Every rename mode.
    OPTION("dry-run", false, kRename,
           {
               p.r.dryRun = true;
               return true;
           }),
    OPTION("quiet", false, kRename,
           {
               p.r.quiet = true;
               return true;
           }),
    OPTION("no-protocol", false, kRename,
           {
               p.r.noProtocol = true;
               return true;
           }),
    OPTION("overwrite", true, kRename, { return Pick(p, v, kOverwrite, p.r.overwrite); }),
    OPTION("defaults", false, kRename, { return true; }), // read before the rest
    OPTION("save-defaults", false, kRename,
           {
               p.r.saveDefaults = true;
               return true;
           }),

    // The file-name block of Numbering, Dating and Tagging.
    OPTION("filename", true, kBlock,
           {
               FilenameChoice c{};
               if (!Pick(p, v, kChoices, c))
                   return false;
               p.explicitChoice = c;
               return true;
           }),
    OPTION("new-name", true, kBlock,
           {
               if (!p.refuseChars(v, false) || !p.imply(FilenameChoice::New))
                   return false;
               p.block().newName = v;
               return true;
           }),
    OPTION("replace-old", true, kBlock,
           {
               if (!p.refuseChars(v, false) || !p.imply(FilenameChoice::Replace))
                   return false;
               p.block().replaceOld = v;
               return true;
           }),
    OPTION("replace-new", true, kBlock,
           {
               if (!p.refuseChars(v, false) || !p.imply(FilenameChoice::Replace))
                   return false;
               p.block().replaceNew = v;
               return true;
           }),
    OPTION("add-front", true, kBlock,
           {
               if (!p.refuseChars(v, false) || !p.imply(FilenameChoice::Add))
                   return false;
               p.block().addFront = v;
               return true;
           }),
    OPTION("add-end", true, kBlock,
           {
               if (!p.refuseChars(v, false) || !p.imply(FilenameChoice::Add))
                   return false;
               p.block().addEnd = v;
               return true;
           }),
    OPTION("convert", true, kBlock,
           {
               if (!Pick(p, v, kConversions, p.block().conversion))
                   return false;
               return p.imply(FilenameChoice::Convert);
           }),
    OPTION("position", true, kBlock,
           {
               if (v == u"front")
                   p.block().position = Position::Front;
               else if (v == u"back")
                   p.block().position = Position::Back;
               else
                   return p.badValue(v, QStringLiteral("front|back"));
               return true;
           }),
    OPTION("separator", true, kBlock,
           {
               if (v.size() > 1 && !(v.size() == 2 && v.at(0).isHighSurrogate()))
                   return p.fail(
                       QStringLiteral("--separator takes a single character, not '%1'").arg(v));
               if (!p.refuseChars(v, false))
                   return false;
               p.block().separator = v;
               p.block().useSeparator = true;
               return true;
           }),
    OPTION("no-separator", false, kBlock,
           {
               p.block().useSeparator = false;
               return true;
           }),
    OPTION("clamps", true, kBlock,
           {
               if (!Pick(p, v, kClamps, p.block().clamps))
                   return false;
               p.block().useClamps = true;
               return true;
           }),
    OPTION("no-clamps", false, kBlock,
           {
               p.block().useClamps = false;
               return true;
           }),

    // Numbering.
    OPTION("pad", true, kNumber,
           {
               NumberOptions& n = p.r.as<NumberOptions>();
               if (v == u"auto") {
                   n.useNulls = true;
                   n.customWidth = false;
               } else if (v == u"off") {
                   n.useNulls = false;
               } else if (auto w = Digits(v, 2); w && *w >= 1) {
                   n.useNulls = true;
                   n.customWidth = true;
                   n.width = int(*w);
               } else {
                   return p.badValue(v, QStringLiteral("auto, off or a width from 1 to 99"));
               }
               return true;
           }),
    OPTION("start", true, kNumber,
           {
               auto s = Digits(v, 9);
               if (!s)
                   return p.badValue(v, QStringLiteral("a number of at most nine digits"));
               p.r.as<NumberOptions>().setStart = true;
               p.r.as<NumberOptions>().startNumber = *s;
               return true;
           }),
    OPTION("no-start", false, kNumber,
           {
               p.r.as<NumberOptions>().setStart = false;
               return true;
           }),
    OPTION("sort", true, kNumber, { return Pick(p, v, kSortOrders, p.r.sort); }),

    // Dating and Tagging.
    OPTION("date-source", true, kDate,
           { return Pick(p, v, kDateSources, p.r.as<DateOptions>().source); }),
    OPTION("template", true, kDate,
           {
               if (!p.refuseChars(v, true))
                   return false;
               p.r.as<DateOptions>().format = v;
               return true;
           }),
    OPTION("template", true, kTag,
           {
               if (!p.refuseChars(v, true))
                   return false;
               p.r.as<TagOptions>().format = v;
               return true;
           }),

    // Individual: the four steps and their fields.
    OPTION("template", true, kIndividual,
           {
               if (!p.refuseChars(v, true))
                   return false;
               p.r.as<IndividualOptions>().newFilename = v;
               p.r.as<IndividualOptions>().newOn = true;
               return true;
           }),
    OPTION("date-base", true, kIndividual,
           { return Pick(p, v, kDateSources, p.r.as<IndividualOptions>().newDateBase); }),
    OPTION("replace-old", true, kIndividual,
           {
               if (!p.refuseChars(v, false))
                   return false;
               p.r.as<IndividualOptions>().replaceOld = v;
               p.r.as<IndividualOptions>().replaceOn = true;
               return true;
           }),
    OPTION("replace-new", true, kIndividual,
           {
               if (!p.refuseChars(v, true))
                   return false;
               p.r.as<IndividualOptions>().replaceNew = v;
               p.r.as<IndividualOptions>().replaceOn = true;
               return true;
           }),
    OPTION("replace-count", true, kIndividual,
           {
               if (v == u"all") {
                   p.r.as<IndividualOptions>().replaceCount = 0;
                   return true;
               }
               auto n = Digits(v, 1);
               if (!n)
                   return p.badValue(v, QStringLiteral("all or an occurrence from 1 to 9"));
               p.r.as<IndividualOptions>().replaceCount = int(*n);
               return true;
           }),
    OPTION("convert", true, kIndividual,
           {
               if (!Pick(p, v, kCaseRules, p.r.as<IndividualOptions>().convertOption))
                   return false;
               p.r.as<IndividualOptions>().convertOn = true;
               return true;
           }),
    OPTION("convert-apply", true, kIndividual,
           { return Pick(p, v, kTargets, p.r.as<IndividualOptions>().convertApply); }),
    OPTION("remove-chars", true, kIndividual,
           {
               if (!p.refuseChars(v, false))
                   return false;
               p.r.as<IndividualOptions>().removeChars = v;
               p.r.as<IndividualOptions>().removeOn = true;
               return true;
           }),
    OPTION("remove-from", true, kIndividual,
           {
               if (!Digits(v, 2))
                   return p.badValue(v, QStringLiteral("a position from 0 to 99"));
               p.r.as<IndividualOptions>().removeFromNumber = v;
               p.r.as<IndividualOptions>().removeFrom = true;
               p.r.as<IndividualOptions>().removeOn = true;
               return true;
           }),
    OPTION("remove-to", true, kIndividual,
           {
               if (!Digits(v, 2))
                   return p.badValue(v, QStringLiteral("a position from 0 to 99"));
               p.r.as<IndividualOptions>().removeToNumber = v;
               p.r.as<IndividualOptions>().removeTo = true;
               p.r.as<IndividualOptions>().removeOn = true;
               return true;
           }),
};

#undef OPTION

// Switches of the Individual steps: "--name" turns one on, "--no-name" off
// (a stored default among them). Some are turned on by their value option
// instead ("--convert RULE", "--remove-from N").
struct Switch {
    const char* name;
    bool IndividualOptions::*field;
    bool onForm;
};

const Switch kSwitches[] = {
    {"new", &IndividualOptions::newOn, true},
    {"replace", &IndividualOptions::replaceOn, true},
    {"replace-case-sensitive", &IndividualOptions::replaceCaseSensitive, true},
    {"replace-extension", &IndividualOptions::replaceExtension, true},
    {"convert", &IndividualOptions::convertOn, false},
    {"remove", &IndividualOptions::removeOn, true},
    {"remove-case-sensitive", &IndividualOptions::removeCaseSensitive, true},
    {"remove-extension", &IndividualOptions::removeExtension, true},
    {"remove-from", &IndividualOptions::removeFrom, false},
    {"remove-to", &IndividualOptions::removeTo, false},
};

// The switch a name stands for and the state it sets.
std::optional<std::pair<const Switch*, bool>> FindSwitch(const QString& name) {
    for (const Switch& sw : kSwitches) {
        if (sw.onForm && name == QLatin1String(sw.name))
            return std::make_pair(&sw, true);
        if (name.startsWith(u"no-") && name.mid(3) == QLatin1String(sw.name))
            return std::make_pair(&sw, false);
    }
    return std::nullopt;
}

// Every option name that applies in a scope, for suggestions.
QStringList OptionNames(unsigned scope) {
    QStringList names;
    for (const OptionDef& o : kOptions)
        if (o.scope & scope)
            names << QLatin1String(o.name);
    if (scope & kIndividual)
        for (const Switch& sw : kSwitches) {
            if (sw.onForm)
                names << QLatin1String(sw.name);
            names << QStringLiteral("no-") + QLatin1String(sw.name);
        }
    return names;
}

const std::array<std::pair<const char*, char>, 4> kShortOptions{{
    {"dry-run", 'n'},
    {"quiet", 'q'},
    {"help", 'h'},
    {"version", 'V'},
}};

const OptionDef* FindOption(const QString& name, unsigned scope) {
    for (const OptionDef& o : kOptions)
        if ((o.scope & scope) && name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

bool KnownAnywhere(const QString& name) {
    return OptionNames(~0u).contains(name) || name == u"help" || name == u"version";
}

int EditDistance(const QString& a, const QString& b) {
    std::vector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

QString UnknownOption(const QString& name, unsigned scope, const QString& command) {
    QString message;
    if (KnownAnywhere(name))
        message = QStringLiteral("--%1 is not an option of '%2'").arg(name, command);
    else
        message = QStringLiteral("unknown option '--%1'").arg(name);
    QString best;
    int bestDistance = 3;
    for (const QString& candidate : OptionNames(scope)) {
        const int d = EditDistance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    if (!best.isEmpty() && best != name)
        message += QStringLiteral(" (did you mean --%1?)").arg(best);
    return message;
}

} // namespace

QString ModeWord(RenameMode mode) {
    return QString(Describe(mode).word);
}

CliParseResult ParseCommandLine(const QStringList& args,
                                const std::function<const SettingsStore&()>& storedDefaults) {
    CliParseResult result;
    CliRequest& r = result.request;

    // Split the line into options and words. A long option takes its value as
    // "--name=value" or from the next argument, whatever that looks like, so
    // "--separator -" works.
    struct Item {
        QString name; // empty for a word
        QString value;
        bool hasValue = false;
    };
    std::vector<Item> items;
    bool wantHelp = false, wantVersion = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--") {
            for (++i; i < args.size(); ++i)
                items.push_back({QString(), args.at(i)});
            break;
        }
        if (a.startsWith(u"--")) {
            Item item;
            const int eq = a.indexOf(u'=');
            item.name = eq < 0 ? a.mid(2) : a.mid(2, eq - 2);
            if (eq >= 0) {
                item.value = a.mid(eq + 1);
                item.hasValue = true;
            }
            const OptionDef* def = FindOption(item.name, ~0u);
            if (def && def->takesValue && !item.hasValue) {
                if (i + 1 >= args.size()) {
                    result.error = QStringLiteral("--%1 needs a value").arg(item.name);
                    return result;
                }
                item.value = args.at(++i);
                item.hasValue = true;
            }
            if (item.name == u"help")
                wantHelp = true;
            else if (item.name == u"version")
                wantVersion = true;
            else
                items.push_back(item);
        } else if (a.size() > 1 && a.startsWith(u'-')) {
            // Bundled short flags: -nq.
            for (QChar c : a.mid(1)) {
                QString name;
                for (const auto& [longName, letter] : kShortOptions)
                    if (c == QLatin1Char(letter))
                        name = QLatin1String(longName);
                if (name.isEmpty()) {
                    result.error = QStringLiteral("unknown option '-%1'").arg(c);
                    return result;
                }
                if (name == u"help")
                    wantHelp = true;
                else if (name == u"version")
                    wantVersion = true;
                else
                    items.push_back({name, QString()});
            }
        } else {
            items.push_back({QString(), a});
        }
    }

    // The command is the first word.
    unsigned scope = 0;
    QString command;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->name.isEmpty()) {
            command = it->value;
            items.erase(it);
            break;
        }

    if (wantVersion) {
        r.command = CliCommand::Version;
        return result;
    }
    if (command.isEmpty() || command == u"help") {
        r.command = CliCommand::Help;
        if (command == u"help") {
            // "help MODE": the first word after "help".
            for (const Item& it : items)
                if (it.name.isEmpty()) {
                    r.mode = ModeOfWord(it.value);
                    if (!r.mode && it.value != u"reports") {
                        result.error = QStringLiteral("no help for '%1'").arg(it.value);
                        return result;
                    }
                    break;
                }
        }
        if (!wantHelp && command.isEmpty() && !items.empty())
            result.error = QStringLiteral("missing command (number, date, tag, individual "
                                          "or reports)");
        return result;
    }
    if (command == u"reports") {
        r.command = wantHelp ? CliCommand::Help : CliCommand::Reports;
        scope = kReports;
    } else if (auto m = ModeOfWord(command)) {
        r.mode = m;
        r.command = wantHelp ? CliCommand::Help : CliCommand::Rename;
        scope = ScopeOf(*m);
    } else {
        result.error = QStringLiteral("unknown command '%1' (expected number, date, tag, "
                                      "individual or reports)")
                           .arg(command);
        return result;
    }
    if (wantHelp)
        return result;

    // Options start from the built-in defaults, or with --defaults from the stored ones.
    for (const Item& it : items)
        if (it.name == u"defaults" && r.mode)
            r.useStoredDefaults = true;
    if (r.mode)
        r.options = r.useStoredDefaults ? Describe(*r.mode).load(storedDefaults())
                                        : Describe(*r.mode).builtInDefaults();

    Parse p{r, {}, {}, {}, {}, {}};
    for (const Item& it : items) {
        if (it.name.isEmpty()) {
            if (command == u"reports") {
                result.error = QStringLiteral("'reports' takes no paths ('%1')").arg(it.value);
                return result;
            }
            r.paths << it.value;
            continue;
        }
        if (auto sw = scope == kIndividual ? FindSwitch(it.name) : std::nullopt) {
            if (it.hasValue) {
                result.error = QStringLiteral("--%1 takes no value").arg(it.name);
                return result;
            }
            r.as<IndividualOptions>().*(sw->first->field) = sw->second;
            continue;
        }
        const OptionDef* def = FindOption(it.name, scope);
        if (!def) {
            result.error = UnknownOption(it.name, scope, command);
            return result;
        }
        if (!def->takesValue && it.hasValue) {
            result.error = QStringLiteral("--%1 takes no value").arg(it.name);
            return result;
        }
        p.option = QStringLiteral("--") + it.name;
        if (!def->apply(p, it.value)) {
            result.error = p.error;
            return result;
        }
    }
    if (r.mode && FilenameBlockOf(r.options) && (p.explicitChoice || p.impliedChoice))
        p.block().choice = p.explicitChoice ? *p.explicitChoice : *p.impliedChoice;

    if (r.command == CliCommand::Rename && r.paths.isEmpty())
        result.error = QStringLiteral("no files or folders given");
    return result;
}

} // namespace zarnex
