" Vortan: :make checks the current script with vortan --check; the diagnostics of a run
" (vortan FILE) read the same way. Each is FILE:LINE:COLUMN: error: MESSAGE (or warning),
" followed by indented lines: the source line, a caret and notes, which are passed over.
if exists("current_compiler")
  finish
endif
let current_compiler = "vortan"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=vortan\ --check\ %:S
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%-G%.%#
