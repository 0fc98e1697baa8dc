#!/usr/bin/env bash
# The shell completions of brellix-dump, installed with the lister's
# component: bash, zsh and fish each find them where Debian's shells look, and
# completing a partial word offers what it should, the same in all three.
# usage: completion_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" --component cli >/dev/null
cmake --install "$build" --prefix "$tmp/prefix" --component library >/dev/null  # which the lister links
share=$tmp/prefix/share
bash_file=$share/bash-completion/completions/brellix-dump
zsh_dir=$share/zsh/vendor-completions
fish_file=$share/fish/vendor_completions.d/brellix-dump.fish

# Every option of brellix-dump, as its --help names them.
options="--all --check --csv --data --exclude --fail-on --files-from --help --hex --include --jobs --json --jsonl --map
  --no-progress --null --page --pdf --per-file --policy --profile --progress --quiet --recursive --report --subifds
  --summary --tags --tiff-only --values --version -0 -L -h -j -q -r"
helped=$("$tmp/prefix/bin/brellix-dump" --help | grep -E '^  -' | sed -E 's/^  //; s/  .*//' | tr ',' '\n' |
  awk '{print $1}' | LC_ALL=C sort -u | paste -sd ' ' -)
listed=$(echo $options | tr ' ' '\n' | LC_ALL=C sort -u | paste -sd ' ' -)
[ "$helped" = "$listed" ] || { echo "FAIL the completions' options are not --help's: $listed / $helped"; exit 1; }

# The folder names are completed in, and a home with no shell settings.
work=$tmp/work
mkdir -p "$work/sub" "$work/xdir" "$tmp/home"
(cd "$work" && touch a.tif b.TIFF c.txt x1.pdf x2.txt x3.toml x4.html)
shell_env=(env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
  XDG_DATA_DIRS="$share:/usr/share" PATH="$tmp/prefix/bin:/usr/bin:/bin" LC_ALL=C.UTF-8)

# The words offered, without descriptions or a folder's slash, sorted, once each.
words() { tr '\t' '\n' | sed 's|/$||' | grep -v '^$' | LC_ALL=C sort -u | paste -sd ' ' - || true; }

# complete_SHELL LINE...: for each line, the words its Tab offers, a line each.
complete_bash() {
  (cd "$work" && "${shell_env[@]}" bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion brellix-dump || exit 1
    function=$(complete -p brellix-dump | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    for line; do
      COMP_LINE=$line COMP_POINT=${#line}
      read -ra COMP_WORDS <<<"$line"
      [[ $line == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMPREPLY=()
      "$function" brellix-dump "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\t" "${COMPREPLY[@]}"
      echo
    done' _ "$@")
}
complete_zsh() { (cd "$work" && "${shell_env[@]}" zsh -f "$here/zsh_complete.zsh" "$zsh_dir" "$@"); }
complete_fish() {
  (cd "$work" && "${shell_env[@]}" fish -c 'for line in $argv; printf "%s\t" (complete -C "$line" | string replace -r "\t.*" ""); echo; end' "$@")
}

echo "== where the shells find them"
check "bash: in bash-completion's folder of completions" test -f "$bash_file"
check "zsh: in the vendor completions" test -f "$zsh_dir/_brellix-dump"
check "fish: in the vendor completions" test -f "$fish_file"
check_equal "bash: complete -p after bash-completion's loader found the file" "complete -F _brellix_dump brellix-dump" \
  "$(cd "$work" && "${shell_env[@]}" bash --norc --noprofile -c \
    'source /usr/share/bash-completion/bash_completion; __load_completion brellix-dump; complete -p brellix-dump' 2>&1)"
check_equal "bash: the function comes from the installed file" "$bash_file" \
  "$("${shell_env[@]}" bash --norc --noprofile -c \
    'source /usr/share/bash-completion/bash_completion; __load_completion brellix-dump; shopt -s extdebug; declare -F _brellix_dump' |
    cut -d' ' -f3-)"
check "zsh: the file parses" zsh -n "$zsh_dir/_brellix-dump"
check_equal "zsh: compinit takes it from the fpath for brellix-dump" "_brellix-dump" \
  "$("${shell_env[@]}" zsh -f -c "fpath=('$zsh_dir' \$fpath); autoload -Uz compinit; compinit -u -D; print -r -- \$_comps[brellix-dump]")"
check "fish: the file parses" fish -n "$fish_file"
check_equal "fish: loaded from the vendor completions" "$fish_file" \
  "$("${shell_env[@]}" fish -c 'complete -C "brellix-dump --h" >/dev/null; functions --details __brellix_dump_files')"

# LINE|WORDS: what a Tab at the end of the line offers.
cases=(
  "brellix-dump -|$(echo $options)"
  "brellix-dump --|$(echo $options | tr ' ' '\n' | grep -- '^--' | paste -sd ' ')"
  "brellix-dump --sub|--subifds"
  "brellix-dump --su|--subifds --summary"
  "brellix-dump --profile |baseline cog dng exif geotiff readers tiff-ep"
  "brellix-dump --profile ti|tiff-ep"
  "brellix-dump --fail-on |error info warning"
  "brellix-dump --policy x|x3.toml xdir"
  "brellix-dump --report x|x4.html xdir"
  "brellix-dump --files-f|--files-from"
  "brellix-dump --json|--json --jsonl"
  "brellix-dump --no|--no-progress"
  "brellix-dump --pdf x|x1.pdf xdir"
  "brellix-dump -j |"
  "brellix-dump --jobs |"
  "brellix-dump --page |"
  "brellix-dump --tags |"
  "brellix-dump --include |"
  "brellix-dump --exclude |"
  "brellix-dump --ti|--tiff-only"
  "brellix-dump |a.tif b.TIFF sub xdir"
  "brellix-dump c|c.txt"
  "brellix-dump --hex -r s|sub"
  "brellix-dump --files-from |- a.tif b.TIFF c.txt sub x1.pdf x2.txt x3.toml x4.html xdir"
)
lines=()
for c in "${cases[@]}"; do lines+=("${c%%|*}"); done
for shell in bash zsh fish; do
  echo "== $shell"
  mapfile -t offered < <("complete_$shell" "${lines[@]}")
  for i in "${!cases[@]}"; do
    check_equal "$shell: '${lines[$i]}' offers: ${cases[$i]#*|}" "${cases[$i]#*|}" "$(words <<<"${offered[$i]-}")"
  done
done
finish
