" Vim syntax file for Vortan animation scripts (.anx).
" Keywords and names are matched whatever their letter case. A word runs up to a blank, a
" tab or one of ( ) * + , - / : ; [ ], so "=", "<", ">", "." and "%" continue it.
if exists("b:current_syntax")
  finish
endif

syntax case ignore
syntax iskeyword @,48-57,_,.,=,<,>,%

syntax keyword vortanConditional IF THEN ELSE ENDIF SWITCH OF CASE ENDCASE ENDSWITCH
syntax keyword vortanRepeat WHILE WEND ENDWHILE FOR TO DOWNTO STEP ENDFOR REPEAT UNTIL
syntax keyword vortanStatement BEGIN CONTINUE RETURN
syntax keyword vortanStatement PROCEDURE FUNCTION ROUTINE ENDPROC ENDFUNC ENDROUTINE
syntax keyword vortanStatement GLOBAL LOCAL VAR ENDVAR EXTERNAL MODULE PASCAL CDECL
syntax keyword vortanType POINTER STRING PCHAR REAL INTEGER WORD BYTE LONGINT CHAR BOOLEAN TEXT ARRAY
syntax keyword vortanOperator AND OR XOR NOT POWER
syntax keyword vortanBoolean TRUE FALSE
syntax keyword vortanConstant NIL
syntax keyword vortanIO WRITE WRITELN READ READLN

" The program's built-in commands; tools/update_editor_words.py writes the lines between
" the two marks from the program's own list.
" builtins begin
syntax keyword vortanBuiltin abs append arccos arcsin arctan assign chdir chr close copy cos
syntax keyword vortanBuiltin cotan dec delete eof exp freemem getdate getdir getmem gettime
syntax keyword vortanBuiltin gregtojul inc insert jultogreg keypressed length ln load3dobject
syntax keyword vortanBuiltin log10 log2 mkdir move3dobject move3dobjectto ord paint3dobject pi
syntax keyword vortanBuiltin pos position3dobject random readkey reset rewrite rmdir
syntax keyword vortanBuiltin rotate3dobject round scale3dobject setcolor setdate setperspective
syntax keyword vortanBuiltin settime sin sqr sqrt str tan trunc val
" builtins end

syntax match vortanNumber "\%(^\|[[:space:]()*+,\-/:;\[\]=<>]\)\@<=\d\+\%(\.\d*\)\=\%([eE][+-]\=\d\+\)\="
syntax region vortanString start=+'+ skip=+''+ end=+'+ end=+$+ oneline
syntax region vortanString start=+"+ skip=+""+ end=+"+ end=+$+ oneline
syntax region vortanRemark start="\%(^\|[[:space:]()*+,\-/:;\[\]'"}]\)\@<={" end="}" contains=@Spell

" Remarks span lines; scripts are small enough to read from the top each time.
syntax sync fromstart

highlight default link vortanConditional Conditional
highlight default link vortanRepeat Repeat
highlight default link vortanStatement Statement
highlight default link vortanType Type
highlight default link vortanOperator Operator
highlight default link vortanBoolean Boolean
highlight default link vortanConstant Constant
highlight default link vortanIO Statement
highlight default link vortanBuiltin Function
highlight default link vortanNumber Number
highlight default link vortanString String
highlight default link vortanRemark Comment

let b:current_syntax = "vortan"
