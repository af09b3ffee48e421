# Shared by the install tests.

# copy_sources SOURCE DEST: the project's files (those git tracks, and new
# ones it does not ignore) copied into DEST, as a fresh clone would hold
# them, without any build folder.
copy_sources() {
  mkdir -p "$2"
  (cd "$1" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --no-recursion 2>/dev/null) | tar -xf - -C "$2"
}
