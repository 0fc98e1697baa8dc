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
        --profile)
            COMPREPLY=($(compgen -W 'readers baseline tiff-ep dng geotiff cog exif' -- "$cur"))
            return
            ;;
        --fail-on)
            COMPREPLY=($(compgen -W 'error warning info' -- "$cur"))
            return
            ;;
        --policy)
            _filedir toml
            return
            ;;
        --report)
            _filedir '@(html|htm)'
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
            --jsonl --csv --tags --check --data --per-file --profile --policy --fail-on
            --summary --report --map --pdf -r --recursive -L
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
