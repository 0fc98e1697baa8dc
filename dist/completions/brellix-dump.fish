# fish completion for brellix-dump, the TIFF tag lister of Brellix reader.

# The files and folders that complete the word: those named *.SUFFIX (in any
# case) and the folders; every file when none is, but with --only.
function __brellix_dump_files
    argparse only -- $argv
    or return
    set -l files (complete -C "__fish_command_without_completions "(commandline -ct))
    set -l found (string match -ri -- '.*\.(?:'(string join '|' -- $argv)')$' $files) (string match -r -- '.*/$' $files)
    if set -q found[1]; or set -q _flag_only
        printf '%s\n' $found
    else
        printf '%s\n' $files
    end
end

complete -c brellix-dump -l hex -d 'Positions and tag numbers in hexadecimal'
complete -c brellix-dump -l page -x -d 'List page N'
complete -c brellix-dump -l all -d 'List every page'
complete -c brellix-dump -l values -d 'List every value of every entry'
complete -c brellix-dump -l subifds -d 'List the directories that entries point to'
complete -c brellix-dump -l json -d 'Write the listing as one JSON object'
complete -c brellix-dump -l jsonl -d 'Write the listing as JSON, one object a line'
complete -c brellix-dump -l csv -d 'Write one CSV row an entry'
complete -c brellix-dump -l tags -x -d 'List only the entries of these tags'
complete -c brellix-dump -l check -d 'Check the structure of the file'
complete -c brellix-dump -l data -d 'With --check: decode every strip and tile'
complete -c brellix-dump -l per-file -d 'With --check --jsonl, a line of counts for every file'
complete -c brellix-dump -l profile -x -a 'readers baseline tiff-ep dng geotiff cog exif' -d 'With --check, apply the rules of a profile'
complete -c brellix-dump -l policy -x -a '(__brellix_dump_files --only toml)' -d 'With --check, apply an archive\'s policy file'
complete -c brellix-dump -l fail-on -x -a 'error warning info' -d 'With --check, the least severity that makes the exit status 1'
complete -c brellix-dump -l summary -d 'Check, and write a table of the codes found'
complete -c brellix-dump -l report -x -a '(__brellix_dump_files --only html htm)' -d 'Check, and write the collection\'s report'
complete -c brellix-dump -l map -d 'Show where the parts of the file lie'
complete -c brellix-dump -l pdf -x -a '(__brellix_dump_files --only pdf)' -d 'Write the printed report to a PDF file'
complete -c brellix-dump -s r -l recursive -d 'List the files in folders and their subfolders'
complete -c brellix-dump -s L -d 'With -r, follow symbolic links to folders'
complete -c brellix-dump -l files-from -r -F -a - -d 'List the files named in a file, - for standard input'
complete -c brellix-dump -s 0 -l null -d 'Names in the list of files end in NUL'
complete -c brellix-dump -l include -x -d 'With -r, read only the files whose names match'
complete -c brellix-dump -l exclude -x -d 'With -r, pass over the files whose names match'
complete -c brellix-dump -l tiff-only -d 'Pass over files that do not begin with a TIFF header'
complete -c brellix-dump -s j -l jobs -x -d 'List N files at a time'
complete -c brellix-dump -l progress -d 'Show the progress on standard error'
complete -c brellix-dump -l no-progress -d 'Show no progress'
complete -c brellix-dump -s q -l quiet -d 'Write only errors on standard error'
complete -c brellix-dump -s h -l help -d 'Show the help and exit'
complete -c brellix-dump -l version -d 'Show the version and exit'
# The files and folders to list: TIFF files and folders, any file when none fits.
complete -c brellix-dump -f -a '(__brellix_dump_files tif tiff)'
