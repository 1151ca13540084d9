#!/bin/sh
# Fails when a file of the program's own code, or a public header of the
# platform layer, includes a Qt header.
top=${1:-.}
status=0
for dir in engine equations calculator resources; do
    [ -d "$top/$dir" ] || continue
    if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q[A-Za-z]' "$top/$dir"; then
        status=1
    fi
done
if [ -d "$top/platform" ]; then
    find "$top/platform" -name '*.h' ! -name '*_p.h' -print0 |
        xargs -0 -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q[A-Za-z]' && status=1
fi
[ $status -eq 0 ] && echo "no Qt include outside the platform layer"
exit $status
