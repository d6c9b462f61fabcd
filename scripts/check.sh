#!/usr/bin/env bash
# Checks that need no build: every C++ file is formatted by the checked-in .clang-format, and the
# layering holds (see ARCHITECTURE.md):
#   - no program's code includes another program's headers (tests and fuzz targets may use another
#     program's reader as a second, independent reader);
#   - platform/ and common/ include no program at all;
#   - no module includes another module's tests/ folder (shared test code lives in testing/); a
#     program's windows may use the test fixtures of the same program's core.
# Qt-free targets are checked at configure time (kvq_qt_free in cmake/Kvq.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

# One clang-format run a batch of files, several batches at once; it names each file it would change.
mapfile -t unformatted < <(printf '%s\0' "${sources[@]}" |
    xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check: not formatted by .clang-format (run clang-format -i on them):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
fi

programs="kinora|kestrum|stavlo|gaitsmith|strideko|seekwell"
for f in "${sources[@]}"; do
    [ -f "$f" ] || continue
    owner=${f%%/*}
    while IFS= read -r inc; do
        target=${inc%%/*}
        rest=${inc#*/}
        case "$f" in
        */tests/* | */fuzz/* | bench/* | testing/*) is_test=1 ;;
        *) is_test=0 ;;
        esac
        # Another module's tests folder.
        if [[ "$inc" == */tests/* ]]; then
            inc_module=${inc%%/tests/*}
            file_module=${f%%/tests/*}
            # A program's windows may share its core's test fixtures (one program, one folder).
            if [ "$inc_module" != "$file_module" ] &&
                ! { [[ "$owner" =~ ^($programs)$ ]] && [ "${inc_module%%/*}" = "$owner" ]; }; then
                echo "check: $f includes $inc from another module's tests"
                status=1
            fi
        fi
        if [[ "$target" =~ ^($programs)$ ]]; then
            if { [ "$owner" = platform ] || [ "$owner" = common ]; } && [ $is_test -eq 0 ]; then
                echo "check: $f (shared code) includes the program header $inc"
                status=1
            elif [[ "$owner" =~ ^($programs)$ ]] && [ "$owner" != "$target" ] && [ $is_test -eq 0 ]; then
                echo "check: $f ($owner) includes $inc of another program"
                status=1
            fi
        fi
        : "$rest"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done

[ $status -eq 0 ] && echo "check: format and layering hold (${#sources[@]} files)"
exit $status
