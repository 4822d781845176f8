#!/usr/bin/env bash
# Signs a release image for the updater and prints the manifest's
# "signature" value (Base64 of the signature document).
# Usage: scripts/sign-release.sh IMAGE SECRET_KEY VERSION
#
# The trusted comment names the file ("file:<name>"), and the name must carry
# the version: the updater refuses a signature that names another file, so a
# validly signed older image cannot be served under a newer manifest.
set -euo pipefail
image=${1:?usage: sign-release.sh IMAGE SECRET_KEY VERSION}
key=${2:?usage: sign-release.sh IMAGE SECRET_KEY VERSION}
version=${3:?usage: sign-release.sh IMAGE SECRET_KEY VERSION}
name=$(basename -- "$image")
if ! [[ $name =~ (^|[^0-9.])${version//./\\.}($|\.[^0-9]|[^0-9A-Za-z.+-]) ]]; then
  echo "the file name $name does not carry version $version" >&2
  exit 1
fi
minisign -S -s "$key" -m "$image" -x "$image.minisig" -t "timestamp:$(date +%s)	file:$name" >&2
base64 -w0 "$image.minisig"
echo
