#!/bin/sh
# Fails when an include breaks the structure of the program and its layer.
# Each folder below may include its own headers and those of the folders its
# row names, and nothing else of the tree: the calculator lies above the
# equation library, both above the engine, and the program (its resources
# too) above the platform layer; within the layer the class library lies
# above the window services, the profiles and the help manager, and all of
# them above the kernel services. Every include of a checked folder must be
# placed: one the check cannot find in the tree fails as well. A private
# header (*_p.h) is included in its own folder only, so never by the tests,
# the benchmarks or the fuzz targets, which see the widgets of the windows
# through pm/toolkit.h, a header the program does not include. No file of
# the layer names the program's resources or the name the program hands it.
top=${1:-.}
cd "$top" || exit 2

layer='platform/os platform/profile platform/help platform/pm platform/ui'
table="
engine
equations         engine resources $layer
calculator        equations engine resources $layer
resources         platform/pm
platform/os
platform/profile  platform/os
platform/help     platform/os
platform/pm       platform/os
platform/ui       platform/pm platform/profile platform/help platform/os
"
folders=$(printf '%s\n' "$table" | awk 'NF { printf "%s ", $1 }')
program='engine equations calculator resources'
status=0

# The folder of the table that holds a file of the tree.
folder_of() {
    for holder in $folders; do
        case $1 in "$holder"/*) echo "$holder" && return ;; esac
    done
}

# The file of the tree an include of a file names, as the build finds it:
# beside the including file, under platform/ by its part's name, or by its
# plain name in one of the program's folders. Nothing when there is none
# or more than one.
resolve() {
    beside=$(dirname "$1")/$2
    case $2 in *..*) beside=$(realpath -m --relative-to=. "$beside") ;; esac
    if [ -f "$beside" ]; then
        echo "$beside"
        return
    fi
    case $2 in
    */*) [ -f "platform/$2" ] && echo "platform/$2" && return ;;
    esac
    count=0
    for holder in $program; do
        [ -f "$holder/$2" ] && count=$((count + 1)) && found=$holder/$2
    done
    [ $count -eq 1 ] && echo "$found"
}

for folder in platform/*/; do
    folder=${folder%/}
    case " $folders " in
    *" $folder "*) ;;
    *) echo "$folder: a part of the layer that has no row in the table" >&2 && status=1 ;;
    esac
done

includes='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]'
failures=$(printf '%s\n' "$table" | while read -r folder allowed; do
    [ -n "$folder" ] || continue
    if [ ! -d "$folder" ]; then
        echo "$folder: a folder of the table that is missing" >&2
        echo fail
    fi
    find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort |
        while read -r file; do
            grep -nE "$includes" "$file" | while IFS= read -r line; do
                name=$(printf '%s\n' "$line" | sed -E 's/^[0-9]+:[^"<]*["<]([^">]*)[">].*/\1/')
                target=$(resolve "$file" "$name")
                if [ -z "$target" ]; then
                    # A header of the system or of a library.
                    case $line in *\"*) ;; *) continue ;; esac
                    echo "$file:${line%%:*}: includes \"$name\"," \
                        "which no folder holds, or more than one does" >&2
                    echo fail
                    continue
                fi
                to=$(folder_of "$target")
                if [ "$to" != "$folder" ]; then
                    case " $allowed " in
                    *" $to "*) ;;
                    *)
                        echo "$file:${line%%:*}: $folder includes $target of $to" >&2
                        echo fail
                        ;;
                    esac
                    case $target in
                    *_p.h)
                        echo "$file:${line%%:*}: includes $target, a private header of $to" >&2
                        echo fail
                        ;;
                    esac
                fi
            done
        done
done)
[ -n "$failures" ] && status=1

private='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*_p\.h[">]'
for folder in tests bench fuzz; do
    [ -d "$folder" ] || continue
    if grep -rnE "$private" "$folder" >&2; then
        echo "$folder includes a private header of the layer" >&2
        status=1
    fi
done

# The widgets behind the windows are for the tests: the program never needs them.
for folder in $program; do
    if grep -rnE '#[[:space:]]*include[[:space:]]*["<]pm/toolkit\.h[">]' "$folder" >&2; then
        echo "$folder includes the tests' view of the toolkit" >&2
        status=1
    fi
done

if grep -rnE 'programResources|resources/|"resources\.h"|"tables\.h"' platform >&2; then
    echo "the layer names the program's resources" >&2
    status=1
fi
name=$(sed -nE 's/.*setProgramName\("([^"]+)"\).*/\1/p' calculator/main.cpp)
if [ -n "$name" ] &&
    grep -rniw --include='*.h' --include='*.cpp' -e "$name" platform >&2; then
    echo "the layer names the program \"$name\" instead of the name it is handed" >&2
    status=1
fi

[ $status -eq 0 ] && echo "every folder includes only what lies below it, and the layer names no program"
exit $status
