" Vortan animation scripts
autocmd BufNewFile,BufRead *.anx,*.ANX setfiletype vortan
