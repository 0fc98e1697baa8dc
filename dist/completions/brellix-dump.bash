# bash completion for brellix-dump                         -*- shell-script -*-

_brellix_dump()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        --page | -j | --jobs)
            return # a number
            ;;
        --tags | --include | --exclude)
            return # tag names or numbers, a pattern of names
            ;;
        --pdf)
            _filedir pdf
            return
            ;;
        --files-from)
            _filedir
            [[ -z $cur || $cur == - ]] && COMPREPLY+=(-) # standard input
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--hex --page --all --values --subifds --json
            --jsonl --csv --tags --check --data --per-file --map --pdf -r --recursive -L
            --files-from -0 --null --include --exclude --tiff-only -j --jobs
            --progress --no-progress -q --quiet -h --help --version' -- "$cur"))
        return
    fi

    # TIFF files and folders; any file when none of those fits.
    _filedir '@(tif|tiff)'
    ((${#COMPREPLY[@]})) || _filedir
} &&
    complete -F _brellix_dump brellix-dump

# ex: filetype=sh
