#!/usr/bin/env bash
# Installs the page check's validator into tests/html/node_modules: `npm
# ci`, so exactly the versions of package-lock.json. Skipped when that lock
# file is the one already installed.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.installed-package-lock.json
if [[ -f $stamp ]] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
echo "setup: npm ci in tests/html" >&2
npm ci --no-audit --no-fund --loglevel=error >&2
cp package-lock.json "$stamp"
