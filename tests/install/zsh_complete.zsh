# Completes each LINE as a Tab typed at its end does in an interactive zsh
# whose fpath starts with FPATH_DIR, and prints the words offered for each
# line on a line of their own, one word a tab apart.
# usage: zsh -f zsh_complete.zsh FPATH_DIR LINE...
zmodload zsh/zpty || exit 1
dir=$1
shift
offered=$(mktemp)
zpty shell zsh -f -i
# The prompt is a word of its own, so that the driver can tell when the line
# editor reads again. Lines are cleared with a key the terminal driver passes
# on: a Control-U typed while a command still runs is the terminal's own
# erase-line and would take the Tab with it.
zpty -w shell "PS1='PR''OMPT> '; fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D; bindkey '^Xk' kill-whole-line"
# Every word that completion adds is written down as well.
zpty -w shell "compadd() { local -a words; builtin compadd -O words \"\$@\"; print -rl -- \$words >>${(q)offered}; builtin compadd \"\$@\" }"
zpty -w shell "print RE''ADY"
zpty -r shell output '*READY*PROMPT> *' || exit 1
for line in "$@"; do
  : >|$offered
  # Tab, then the line cleared and a command whose output says that all is
  # done; the next line is typed only when the line editor is back.
  zpty -w -n shell "$line"$'\t\C-xk'"print DO''NE"$'\n'
  zpty -r shell output '*DONE*PROMPT> *' || exit 1
  print -r -- "${(pj:\t:)${(f)"$(<$offered)"}}"
done
zpty -d shell
rm -f $offered
