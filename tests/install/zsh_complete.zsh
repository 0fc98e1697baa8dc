# Completes each LINE as a Tab typed at its end does in an interactive zsh
# whose fpath starts with FPATH_DIR, and prints the words offered for each
# line on a line of their own, one word a tab apart.
# usage: zsh -f zsh_complete.zsh FPATH_DIR LINE...
zmodload zsh/zpty || exit 1
dir=$1
shift
offered=$(mktemp)
zpty shell zsh -f -i
zpty -w shell "PS1=''; fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D"
# Every word that completion adds is written down as well.
zpty -w shell "compadd() { local -a words; builtin compadd -O words \"\$@\"; print -rl -- \$words >>${(q)offered}; builtin compadd \"\$@\" }"
# Typing waits for the shell: what is typed while a command runs may be lost.
zpty -w shell "print RE''ADY"
zpty -r shell output '*READY*' || exit 1
for line in "$@"; do
  : >|$offered
  # Tab, then the line cleared and a command whose output says that all is done.
  zpty -w -n shell "$line"$'\t\C-u'"print DO''NE"$'\n'
  zpty -r shell output '*DONE*' || exit 1
  print -r -- "${(pj:\t:)${(f)"$(<$offered)"}}"
done
zpty -d shell
rm -f $offered
