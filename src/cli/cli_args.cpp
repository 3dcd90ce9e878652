#include "cli/cli_args.h"

#include "run/presets.h"
#include "settings/option_schema.h"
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
    // The options of the mode given on the line, by name, so far.
    QStringList given;
    // Choices picked by the options of others (the file-name block's fields
    // pick theirs): the choice's member, its value and the option that picked it.
    struct Pick {
        QString member;
        int value;
        QString by;
    };
    std::vector<Pick> picks;
    // Pattern values, checked as texts once the line is read unless they are
    // regular expressions by then: the option and its value.
    struct Pattern {
        QString option, value;
        bool isTemplate;
    };
    std::vector<Pattern> patterns;

    bool fail(const QString& message) {
        error = message;
        return false;
    }
    bool badValue(const QString& value, const QString& expected) {
        return fail(
            QStringLiteral("invalid value '%1' for %2 (expected %3)").arg(value, option, expected));
    }
    // Field texts refuse what no file name may hold; templates keep < and >.
    // A template (allowTemplate) keeps < > and |, which its placeholders and
    // fallbacks need; the template check refuses them anywhere else.
    bool refuseChars(const QString& value, bool allowTemplate) {
        static const QString all = QStringLiteral("\\/:*?\"<>|");
        for (QChar c : value) {
            if (all.contains(c) && !(allowTemplate && (c == u'<' || c == u'>' || c == u'|')))
                return fail(QStringLiteral("%1 may not contain '%2' (none of %3)")
                                .arg(option, c,
                                     allowTemplate ? QStringLiteral("\\ / : * ? \"")
                                                   : QStringLiteral("\\ / : * ? \" < > |")));
        }
        return true;
    }
    // An option picks a choice unless the choice's own option came first;
    // two that pick differently need it.
    bool pick(const OptionFlag& flag, const QString& choiceFlag) {
        if (given.contains(choiceFlag))
            return true;
        for (const Pick& earlier : picks)
            if (earlier.member == flag.picks && earlier.value != flag.pickedValue)
                return fail(QStringLiteral("%1 and %2 belong to different --%3 choices; "
                                           "pick one with --%3")
                                .arg(earlier.by, option, choiceFlag));
        picks.push_back({flag.picks, flag.pickedValue, option});
        return true;
    }
};

using Apply = bool (*)(Parse& p, const QString& value);

// An option of the request rather than of the mode's option set.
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

const std::array<std::pair<const char*, PreviewSortOrder>, kPreviewSortOrderCount> kSortOrders{{
    {"name", PreviewSortOrder::NameAscending},
    {"name-desc", PreviewSortOrder::NameDescending},
    {"created", PreviewSortOrder::CreatedAscending},
    {"created-desc", PreviewSortOrder::CreatedDescending},
    {"changed", PreviewSortOrder::ChangedAscending},
    {"changed-desc", PreviewSortOrder::ChangedDescending},
    {"captured", PreviewSortOrder::CapturedAscending},
    {"captured-desc", PreviewSortOrder::CapturedDescending},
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
    OPTION("preset", true, kRename, { return true; }),    // read before the rest
    OPTION("save-preset", true, kRename,
           {
               if (!ValidPresetName(v))
                   return p.fail(QStringLiteral("'%1' is no name for a preset (no '/', '\\' "
                                                "or '..')")
                                     .arg(v));
               p.r.savePreset = v;
               return true;
           }),
    OPTION("save-defaults", false, kRename,
           {
               p.r.saveDefaults = true;
               return true;
           }),

    // Numbering: the order of the files is not an option of the set.
    OPTION("sort", true, kNumber, { return Pick(p, v, kSortOrders, p.r.sort); }),
};

#undef OPTION

// One option of a mode's table as the line names it: its row, and whether it
// was spelled --no-NAME.
template <typename Options> struct ModeFlag {
    const OptionRow<Options>* row;
    bool off;
};

template <typename Options> std::optional<ModeFlag<Options>> FindModeFlag(const QString& name) {
    for (const OptionRow<Options>& row : OptionSchema<Options>()) {
        const OptionFlag& f = row.flag;
        const bool isSwitch = f.form == FlagForm::Switch || f.form == FlagForm::OffSwitch;
        if (isSwitch && name.startsWith(u"no-") && name.mid(3) == f.name)
            return ModeFlag<Options>{&row, true};
        if ((f.form == FlagForm::Switch || f.form == FlagForm::Value) && name == f.name)
            return ModeFlag<Options>{&row, false};
    }
    return std::nullopt;
}

// Every spelling of the options of a mode's table.
template <typename Options> QStringList ModeFlagNames() {
    QStringList names;
    for (const OptionRow<Options>& row : OptionSchema<Options>()) {
        const OptionFlag& f = row.flag;
        if (f.form == FlagForm::Switch || f.form == FlagForm::Value)
            names << f.name;
        if (f.form == FlagForm::Switch || f.form == FlagForm::OffSwitch)
            names << QStringLiteral("no-") + f.name;
    }
    return names;
}

template <typename Options> bool ModeFlagTakesValue(const QString& name) {
    const auto flag = FindModeFlag<Options>(name);
    return flag && !flag->off && flag->row->flag.form == FlagForm::Value;
}

std::optional<int> WordValue(const OptionFlag& flag, const QString& word) {
    for (const FlagWord& w : flag.words)
        if (word == w.word)
            return w.value;
    return std::nullopt;
}

QString WordList(const OptionFlag& flag) {
    QStringList words;
    for (const FlagWord& w : flag.words)
        words << w.word;
    return words.join(u'|');
}

// The row's value for a text on the line, after the checks its flag asks for.
template <typename Options>
std::optional<OptionValue> ValueOf(Parse& p, const OptionRow<Options>& row, const QString& v) {
    const OptionFlag& f = row.flag;
    switch (f.value) {
    case FlagValue::Word:
        if (auto n = WordValue(f, v))
            return *n;
        p.badValue(v, WordList(f));
        return std::nullopt;
    case FlagValue::Character:
        if (v.size() > 1 && !(v.size() == 2 && v.at(0).isHighSurrogate())) {
            p.fail(QStringLiteral("%1 takes a single character, not '%2'").arg(p.option, v));
            return std::nullopt;
        }
        [[fallthrough]];
    case FlagValue::Text:
    case FlagValue::Template:
        if (!p.refuseChars(v, f.value == FlagValue::Template))
            return std::nullopt;
        return v;
    case FlagValue::Digits:
        if (auto n = WordValue(f, v))
            return *n;
        if (auto n = Digits(v, f.maxDigits))
            return row.type == OptionType::Text ? OptionValue(v) : OptionValue(int(*n));
        p.badValue(v, f.expected);
        return std::nullopt;
    case FlagValue::Pattern:
    case FlagValue::TemplatePattern:
        p.patterns.push_back({p.option, v, f.value == FlagValue::TemplatePattern});
        return v;
    case FlagValue::Custom:
        break;
    }
    return std::nullopt;
}

// A pattern that is no regular expression is a text: it may hold nothing a
// file name may not.
template <typename Options> bool CheckLiteralPatterns(Parse& p, const Options& o) {
    const OptionRow<Options>* regex = FindOptionRow<Options>(QStringLiteral("replaceRegex"));
    if (regex && std::get<bool>(regex->get(o)))
        return true;
    for (const Parse::Pattern& pattern : p.patterns) {
        p.option = pattern.option;
        if (!p.refuseChars(pattern.value, pattern.isTemplate))
            return false;
    }
    return true;
}

// Applies an option of the mode's table to its options.
template <typename Options>
bool ApplyModeFlag(Parse& p, Options& o, const ModeFlag<Options>& flag, const QString& v) {
    const OptionRow<Options>& row = *flag.row;
    const OptionFlag& f = row.flag;
    if (f.form != FlagForm::Value) {
        row.set(o, !flag.off);
        return true;
    }
    if (f.value == FlagValue::Custom) {
        if (!row.parse(o, v))
            return p.badValue(v, f.expected);
    } else if (const std::optional<OptionValue> value = ValueOf(p, row, v)) {
        row.set(o, *value);
    } else {
        return false;
    }
    for (const QString& member : f.turnsOn)
        FindOptionRow<Options>(member)->set(o, true);
    if (!f.picks.isEmpty() && !p.pick(f, FindOptionRow<Options>(f.picks)->flag.name))
        return false;
    p.given << f.name;
    return true;
}

// Sets the choices that options picked and the line did not name itself.
template <typename Options> void ApplyPicks(const Parse& p, Options& o) {
    for (const Parse::Pick& pick : p.picks) {
        const OptionRow<Options>* choice = FindOptionRow<Options>(pick.member);
        if (!p.given.contains(choice->flag.name))
            choice->set(o, pick.value);
    }
}

const OptionDef* FindOption(const QString& name, unsigned scope) {
    for (const OptionDef& o : kOptions)
        if ((o.scope & scope) && name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// The option tables of the modes a scope covers, in the order of the modes.
template <typename F> void ForModesIn(unsigned scope, F&& f) {
    if (scope & kNumber)
        f(NumberOptions{});
    if (scope & kDate)
        f(DateOptions{});
    if (scope & kTag)
        f(TagOptions{});
    if (scope & kIndividual)
        f(IndividualOptions{});
}

// Every option name that applies in a scope, for suggestions.
QStringList OptionNames(unsigned scope) {
    QStringList names;
    for (const OptionDef& o : kOptions)
        if (o.scope & scope)
            names << QLatin1String(o.name);
    ForModesIn(scope, [&names](auto options) {
        for (const QString& name : ModeFlagNames<decltype(options)>())
            if (!names.contains(name))
                names << name;
    });
    return names;
}

// Whether an option takes a value in any scope: the line is split before its
// command is known.
bool TakesValue(const QString& name) {
    if (const OptionDef* def = FindOption(name, ~0u))
        return def->takesValue;
    bool takes = false;
    ForModesIn(kRename,
               [&](auto options) { takes = takes || ModeFlagTakesValue<decltype(options)>(name); });
    return takes;
}

const std::array<std::pair<const char*, char>, 4> kShortOptions{{
    {"dry-run", 'n'},
    {"quiet", 'q'},
    {"help", 'h'},
    {"version", 'V'},
}};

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

// The line split into options and words. A long option takes its value as
// "--name=value" or from the next argument, whatever that looks like, so
// "--separator -" works.
struct Item {
    QString name; // empty for a word
    QString value;
    bool hasValue = false;
};

struct Line {
    std::vector<Item> items;
    bool wantHelp = false;
    bool wantVersion = false;
    QString error;

    void add(const Item& item) {
        if (item.name == u"help")
            wantHelp = true;
        else if (item.name == u"version")
            wantVersion = true;
        else
            items.push_back(item);
    }
};

// Bundled short flags: -nq.
bool AddShortOptions(Line& line, const QString& letters) {
    for (QChar c : letters) {
        QString name;
        for (const auto& [longName, letter] : kShortOptions)
            if (c == QLatin1Char(letter))
                name = QLatin1String(longName);
        if (name.isEmpty()) {
            line.error = QStringLiteral("unknown option '-%1'").arg(c);
            return false;
        }
        line.add({name, QString()});
    }
    return true;
}

Line SplitLine(const QStringList& args) {
    Line line;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--") {
            for (++i; i < args.size(); ++i)
                line.items.push_back({QString(), args.at(i)});
            break;
        }
        if (a.startsWith(u"--")) {
            Item item;
            const int eq = a.indexOf(u'=');
            item.name = eq < 0 ? a.mid(2) : a.mid(2, eq - 2);
            if (eq >= 0) {
                item.value = a.mid(eq + 1);
                item.hasValue = true;
            } else if (TakesValue(item.name)) {
                if (i + 1 >= args.size()) {
                    line.error = QStringLiteral("--%1 needs a value").arg(item.name);
                    return line;
                }
                item.value = args.at(++i);
                item.hasValue = true;
            }
            line.add(item);
        } else if (a.size() > 1 && a.startsWith(u'-')) {
            if (!AddShortOptions(line, a.mid(1)))
                return line;
        } else {
            line.items.push_back({QString(), a});
        }
    }
    return line;
}

// Takes the command, the first word, off the line.
QString TakeCommand(Line& line) {
    for (auto it = line.items.begin(); it != line.items.end(); ++it)
        if (it->name.isEmpty()) {
            const QString command = it->value;
            line.items.erase(it);
            return command;
        }
    return {};
}

// "zarnex-cli", "zarnex-cli help [MODE]" and the like.
CliParseResult HelpRequest(const Line& line, const QString& command) {
    CliParseResult result;
    result.request.command = CliCommand::Help;
    if (command == u"help") {
        // "help MODE": the first word after "help".
        for (const Item& it : line.items)
            if (it.name.isEmpty()) {
                result.request.mode = ModeOfWord(it.value);
                if (!result.request.mode && it.value != u"reports")
                    result.error = QStringLiteral("no help for '%1'").arg(it.value);
                break;
            }
    } else if (!line.wantHelp && !line.items.empty()) {
        result.error = QStringLiteral("missing command (number, date, tag, individual "
                                      "or reports)");
    }
    return result;
}

// Applies one option of the line; false with p.error when it is refused.
bool ApplyOption(Parse& p, const Item& it, unsigned scope, const QString& command) {
    std::optional<bool> applied;
    std::visit(
        [&](auto& options) {
            using Options = std::decay_t<decltype(options)>;
            if (!(scope & kRename) || FindOption(it.name, scope))
                return;
            const auto flag = FindModeFlag<Options>(it.name);
            if (!flag)
                return;
            if (flag->row->flag.form != FlagForm::Value && it.hasValue) {
                applied = p.fail(QStringLiteral("--%1 takes no value").arg(it.name));
                return;
            }
            p.option = QStringLiteral("--") + it.name;
            applied = ApplyModeFlag(p, options, *flag, it.value);
        },
        p.r.options);
    if (applied)
        return *applied;
    const OptionDef* def = FindOption(it.name, scope);
    if (!def)
        return p.fail(UnknownOption(it.name, scope, command));
    if (!def->takesValue && it.hasValue)
        return p.fail(QStringLiteral("--%1 takes no value").arg(it.name));
    p.option = QStringLiteral("--") + it.name;
    return def->apply(p, it.value);
}

// The paths and options after the command, over the mode's starting options.
QString ApplyLine(CliRequest& r, const Line& line, unsigned scope, const QString& command) {
    Parse p{r, {}, {}, {}, {}, {}};
    for (const Item& it : line.items) {
        if (!it.name.isEmpty()) {
            if (!ApplyOption(p, it, scope, command))
                return p.error;
        } else if (command == u"reports") {
            return QStringLiteral("'reports' takes no paths ('%1')").arg(it.value);
        } else {
            r.paths << it.value;
        }
    }
    std::visit([&p](auto& options) { ApplyPicks(p, options); }, r.options);
    if (!std::visit([&p](const auto& options) { return CheckLiteralPatterns(p, options); },
                    r.options))
        return p.error;
    if (r.command == CliCommand::Rename && r.paths.isEmpty())
        return QStringLiteral("no files or folders given");
    return {};
}

} // namespace

QString ModeWord(RenameMode mode) {
    return QString(Describe(mode).word);
}

QStringList CommandOptions(const QString& command) {
    if (command == u"reports")
        return OptionNames(kReports);
    if (const auto mode = ModeOfWord(command))
        return OptionNames(ScopeOf(*mode));
    return {};
}

QStringList OptionWords(const QString& command, const QString& option) {
    if (option == u"overwrite")
        return Choices(kOverwrite).split(u'|');
    if (option == u"sort")
        return Choices(kSortOrders).split(u'|');
    const auto mode = ModeOfWord(command);
    if (!mode)
        return {};
    QStringList words;
    std::visit(
        [&](const auto& defaults) {
            using Options = std::decay_t<decltype(defaults)>;
            if (const auto flag = FindModeFlag<Options>(option); flag && !flag->off)
                for (const FlagWord& w : flag->row->flag.words)
                    words << w.word;
        },
        Describe(*mode).builtInDefaults());
    return words;
}

bool OptionTakesValue(const QString& command, const QString& option) {
    const auto mode = ModeOfWord(command);
    if (!mode && command != u"reports")
        return false;
    if (const OptionDef* def = FindOption(option, mode ? ScopeOf(*mode) : unsigned(kReports)))
        return def->takesValue;
    if (!mode)
        return false;
    bool takes = false;
    std::visit(
        [&](const auto& defaults) {
            using Options = std::decay_t<decltype(defaults)>;
            takes = ModeFlagTakesValue<Options>(option);
        },
        Describe(*mode).builtInDefaults());
    return takes;
}

CliParseResult ParseCommandLine(const QStringList& args,
                                const std::function<const SettingsStore&()>& storedDefaults) {
    Line line = SplitLine(args);
    CliParseResult result;
    if (!line.error.isEmpty()) {
        result.error = line.error;
        return result;
    }
    const QString command = TakeCommand(line);
    CliRequest& r = result.request;
    if (line.wantVersion) {
        r.command = CliCommand::Version;
        return result;
    }
    if (command.isEmpty() || command == u"help")
        return HelpRequest(line, command);

    unsigned scope = kReports;
    if (auto m = ModeOfWord(command)) {
        r.mode = m;
        scope = ScopeOf(*m);
    } else if (command != u"reports") {
        result.error = QStringLiteral("unknown command '%1' (expected number, date, tag, "
                                      "individual or reports)")
                           .arg(command);
        return result;
    }
    if (line.wantHelp) {
        r.command = CliCommand::Help;
        return result;
    }
    r.command = r.mode ? CliCommand::Rename : CliCommand::Reports;

    // Options start from the built-in defaults, or with --defaults from the stored ones.
    if (r.mode) {
        r.useStoredDefaults = std::any_of(line.items.begin(), line.items.end(),
                                          [](const Item& it) { return it.name == u"defaults"; });
        r.options = r.useStoredDefaults ? Describe(*r.mode).load(storedDefaults())
                                        : Describe(*r.mode).builtInDefaults();
        // A preset is a starting point of its own; the line's options go over it.
        for (const Item& it : line.items)
            if (it.name == u"preset")
                r.preset = it.value;
        if (!r.preset.isNull()) {
            if (r.useStoredDefaults) {
                result.error = QStringLiteral("--preset and --defaults both give the options "
                                              "to start from; choose one");
                return result;
            }
            const Presets::Loaded loaded = Presets(*r.mode).load(r.preset);
            if (!loaded.ok) {
                result.error = loaded.error;
                return result;
            }
            r.options = loaded.options;
            r.presetUnknownKeys = loaded.unknownKeys;
        }
    }
    result.error = ApplyLine(r, line, scope, command);
    return result;
}

} // namespace zarnex
