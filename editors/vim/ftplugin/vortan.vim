" Vortan scripts: remarks are { ... }, and :make runs vortan --check on the file.
if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1

setlocal comments=s:{,e:}
setlocal commentstring={\ %s\ }
compiler vortan

let b:undo_ftplugin = "setlocal comments< commentstring< makeprg< errorformat<"
