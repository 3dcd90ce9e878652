#!/usr/bin/env bash
# The shell completions as the build made them: each loads, and bash offers
# the modes, a mode's options and an option's values.
#   completion_test.sh BASH_SCRIPT ZSH_SCRIPT FISH_SCRIPT
set -u
bash_script=$1 zsh_script=$2 fish_script=$3
fail() { echo "FAIL: $*" >&2; status=1; }
status=0

bash -n "$bash_script" || fail "bash -n"
command -v zsh >/dev/null && { zsh -n "$zsh_script" || fail "zsh -n"; }
command -v fish >/dev/null && { fish -n "$fish_script" || fail "fish -n"; }

# complete WORD... : what bash offers for the last word.
complete_words() {
    bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _zarnex_cli
        ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_script" "$@" | sort | tr '\n' ' '
}
expect() {
    local want=$1; shift
    local got; got=$(complete_words "$@")
    [[ $got == "$want" ]] || fail "zarnex-cli ${*:2}: got '$got', want '$want'"
}

bash -c 'source "$1"; complete -p zarnex-cli' _ "$bash_script" | grep -q -- '-F _zarnex_cli zarnex-cli' ||
    fail "complete -p zarnex-cli"
expect "date finish help individual number reports tag undo " zarnex-cli ""
expect "all ask none " zarnex-cli number --overwrite ""
expect "all ask none " zarnex-cli tag --overwrite=""
expect "captured changed created media today " zarnex-cli date --date-source ""
expect "--dry-run " zarnex-cli individual --dry
expect "--help --version -V -h " zarnex-cli -
expect "--delete-all " zarnex-cli reports --del
expect "--list " zarnex-cli undo --li
expect "date finish individual number tag undo " zarnex-cli help ""
expect "--dry-run --help --json --no-protocol --quiet --version -V -h -n -q " zarnex-cli finish -
# A value of free text offers nothing; a path after a mode is a file name.
expect "" zarnex-cli individual --template ""
exit $status
