/*
 * Turns a CompletionTable of commands, options and their value words into a completion script for
 * bash, zsh or fish. CompletionScript picks the generator by the shell's name. Each generator
 * walks the same table: an option with an empty commands list belongs to every command, and one
 * with a list belongs only to those commands. Value words become the offered values of an option
 * that takes a value, and after a mode, paths are completed.
 */
#include "cli/completion.h"

namespace zarnex {

namespace {

constexpr char kProgram[] = "zarnex-cli";

// Uses POSIX single quoting: each quote closes the string, adds an escaped quote and reopens it,
// so it's becomes 'it'\''s'.
QString SingleQuoted(const QString& word) {
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QStringList Quoted(const QStringList& words) {
    QStringList out;
    for (const QString& w : words)
        out << SingleQuoted(w);
    return out;
}

// An empty command stands for the line before any command, where only options listed for no
// command apply; each option yields its long form and, when it has one, its short form.
QStringList OptionWords(const CompletionTable& table, const QString& command) {
    QStringList words;
    for (const CompletionOption& o : table.options) {
        if (!o.commands.isEmpty() && !o.commands.contains(command))
            continue;
        words << QStringLiteral("--") + o.name;
        if (!o.shortName.isEmpty())
            words << u'-' + o.shortName;
    }
    return words;
}

QString Bash(const CompletionTable& table) {
    const QStringList commands = table.modes + table.otherCommands;
    // The script takes the first word on the line that is a known command as cmd. For
    // --option=value it splits the current word, so the value after the sign is completed as if
    // the option were the previous word.
    QString s =
        QStringLiteral("# bash completion for zarnex-cli (made from its option table)\n"
                       "_zarnex_cli() {\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    local cmd= w i values=()\n"
                       "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                       "        case ${COMP_WORDS[i]} in\n"
                       "        %1) cmd=${COMP_WORDS[i]}; break ;;\n"
                       "        esac\n"
                       "    done\n"
                       "    # --option=value: the value is completed after the sign.\n"
                       "    if [[ $cur == --*=* ]]; then\n"
                       "        prev=${cur%%=*}\n"
                       "        cur=${cur#*=}\n"
                       "    fi\n"
                       "    COMPREPLY=()\n"
                       "    case \"$cmd:$prev\" in\n")
            .arg(commands.join(u'|'));
    // Values: the words of each option, per command where it belongs.
    for (const CompletionOption& o : table.options) {
        if (!o.takesValue)
            continue;
        // The case key is command:previous word, so an option offers its values under each command
        // it belongs to, or under any command through '*'.
        QStringList patterns;
        for (const QString& c :
             o.commands.isEmpty() ? QStringList{QStringLiteral("*")} : o.commands)
            patterns << c + QStringLiteral(":--") + o.name;
        s += QStringLiteral("    %1)\n").arg(patterns.join(u'|'));
        // An option without value words takes free text: the function returns with no candidates.
        if (o.values.isEmpty())
            s += QStringLiteral("        return ;;\n"); // free text: nothing to offer
        else
            s += QStringLiteral("        values=(%1) ;;\n").arg(Quoted(o.values).join(u' '));
    }
    // Value words that match the typed prefix are offered, quoted with printf %q, and nothing else
    // is tried after them.
    s += QStringLiteral(
        "    esac\n"
        "    if ((${#values[@]})); then\n"
        "        for w in \"${values[@]}\"; do\n"
        "            [[ $w == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$w\")\")\n"
        "        done\n"
        "        return\n"
        "    fi\n"
        "    local words\n"
        "    case $cmd in\n");
    s += QStringLiteral("    '') words=\"%1\" ;;\n").arg(OptionWords(table, QString()).join(u' '));
    for (const QString& c : commands)
        s += QStringLiteral("    %1) words=\"%2\" ;;\n").arg(c, OptionWords(table, c).join(u' '));
    // Past the values: a word starting with a dash completes the command's options; otherwise the
    // first position offers the commands, help offers its topics, a mode completes files and
    // folders, and any other command offers nothing.
    s += QStringLiteral("    esac\n"
                        "    if [[ $cur == -* ]]; then\n"
                        "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
                        "        return\n"
                        "    fi\n"
                        "    case $cmd in\n"
                        "    '') words=\"%1\" ;;\n"
                        "    help) words=\"%2\" ;;\n"
                        "    %3)\n"
                        "        # A mode takes files and folders.\n"
                        "        compopt -o filenames 2>/dev/null\n"
                        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                        "        return ;;\n"
                        "    *) return ;;\n"
                        "    esac\n"
                        "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
                        "}\n"
                        "complete -F _zarnex_cli %4\n")
             .arg(commands.join(u' '), table.helpTopics.join(u' '), table.modes.join(u'|'),
                  QLatin1String(kProgram));
    return s;
}

// zsh quotes a word of a value list with backslashes.
QString ZshWord(const QString& word) {
    QString out;
    for (const QChar c : word) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.')
            out += u'\\';
        out += c;
    }
    return out;
}

QString ZshSpec(const CompletionOption& o) {
    // The leading * lets the option be given more than once. '=' accepts the value after an equals
    // sign or as the next word, and an action of a single space shows the message without
    // completing anything.
    QString body = QStringLiteral("*--") + o.name;
    if (o.takesValue) {
        body += QStringLiteral("=:value:");
        if (o.values.isEmpty()) {
            body += u' ';
        } else {
            QStringList words;
            for (const QString& v : o.values)
                words << ZshWord(v);
            body += u'(' + words.join(u' ') + u')';
        }
    }
    // Single-quoted as a whole, so the spec reaches _arguments as one argument; for example, an
    // option sort with the words name and name-desc gives '*--sort=:value:(name name-desc)'.
    return SingleQuoted(body);
}

QString Zsh(const CompletionTable& table) {
    // Position 2 completes the command. Past it, the command word is dropped and CURRENT is
    // lowered, so _arguments sees the rest as the command's own line.
    QString s =
        QStringLiteral("#compdef %1\n"
                       "# zsh completion for zarnex-cli (made from its option table)\n"
                       "_zarnex_cli() {\n"
                       "    local -a commands\n"
                       "    commands=(%2)\n"
                       "    if (( CURRENT == 2 )); then\n"
                       "        _describe command commands\n"
                       "        return\n"
                       "    fi\n"
                       "    local cmd=$words[2]\n"
                       "    shift words\n"
                       "    (( CURRENT-- ))\n"
                       "    case $cmd in\n")
            .arg(QLatin1String(kProgram), Quoted(table.modes + table.otherCommands).join(u' '));
    for (const QString& c : table.modes + table.otherCommands) {
        QStringList specs;
        for (const CompletionOption& o : table.options)
            if (o.commands.isEmpty() || o.commands.contains(c))
                specs << ZshSpec(o);
        // A mode takes any number of paths; help takes one topic from the help topics.
        if (table.modes.contains(c))
            specs << QStringLiteral("'*:path:_files'");
        else if (c == QLatin1String("help"))
            specs << QStringLiteral("':topic:(%1)'").arg(table.helpTopics.join(u' '));
        s += QStringLiteral("    %1)\n        _arguments -s \\\n            %2 ;;\n")
                 .arg(c, specs.join(QStringLiteral(" \\\n            ")));
    }
    s += QStringLiteral("    esac\n}\n_zarnex_cli \"$@\"\n");
    return s;
}

QString Fish(const CompletionTable& table) {
    const QString program = QLatin1String(kProgram);
    const QStringList commands = table.modes + table.otherCommands;
    // complete -f turns file completion off for the whole program; only a mode turns it back on,
    // through -F.
    QString s = QStringLiteral("# fish completion for zarnex-cli (made from its option table)\n"
                               "complete -c %1 -f\n"
                               "complete -c %1 -n '__fish_use_subcommand' -a '%2'\n")
                    .arg(program, commands.join(u' '));
    s += QStringLiteral("complete -c %1 -n '__fish_seen_subcommand_from help' -a '%2'\n")
             .arg(program, table.helpTopics.join(u' '));
    s += QStringLiteral("complete -c %1 -n '__fish_seen_subcommand_from %2' -F\n")
             .arg(program, table.modes.join(u' '));
    for (const CompletionOption& o : table.options) {
        QString line = QStringLiteral("complete -c ") + program;
        if (!o.commands.isEmpty())
            line +=
                QStringLiteral(" -n '__fish_seen_subcommand_from %1'").arg(o.commands.join(u' '));
        line += QStringLiteral(" -l ") + o.name;
        if (!o.shortName.isEmpty())
            line += QStringLiteral(" -s ") + o.shortName;
        // -x makes the option require a value and offer no files; its value words are
        // single-quoted, then wrapped in double quotes with any inner double quotes escaped.
        if (o.takesValue) {
            line += QStringLiteral(" -x");
            if (!o.values.isEmpty()) {
                QString words = Quoted(o.values).join(u' ');
                words.replace(u'"', QStringLiteral("\\\""));
                line += QStringLiteral(" -a \"") + words + u'"';
            }
        }
        s += line + u'\n';
    }
    return s;
}

} // namespace

QString CompletionScript(const CompletionTable& table, const QString& shell) {
    if (shell == QLatin1String("bash"))
        return Bash(table);
    if (shell == QLatin1String("zsh"))
        return Zsh(table);
    if (shell == QLatin1String("fish"))
        return Fish(table);
    // Any other shell name gives an empty script.
    return {};
}

} // namespace zarnex
