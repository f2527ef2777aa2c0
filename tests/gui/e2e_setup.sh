# What the window end-to-end scripts share (sourced): the tools a script
# needs, and a work folder with settings of its own.

# e2e_require TOOL...: exits 77 (skipped) when one of them is missing.
e2e_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# e2e_work_folder SCREEN_SIZE: makes $work (removed at exit), with settings
# for that screen size whose working folder is $work and whose log file is
# $work/run.log, and exports the environment the window and the sessions read.
e2e_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/config/tovarelle"
  cat >"$work/config/tovarelle/settings" <<SETTINGS
ScreenSize=n:$1
WorkPath=s:$work
CreateLogFile=n:1
LogFilePath=s:$work
LogFileName=s:run.log
SETTINGS
  export XDG_CONFIG_HOME="$work/config" HOME="$work" TOV_E2E_WORK="$work"
}
