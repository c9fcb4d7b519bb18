// Highlighting of the script language for the editor: keywords (matched in any letter case,
// as the interpreter matches them), numbers, texts in single quotes and remarks in braces,
// which may run over several lines.
import { StreamLanguage } from "@codemirror/language";

const KEYWORDS = new Set(
  ("IF ELSE THEN ENDIF WRITE WRITELN BEGIN FOR TO DOWNTO STEP ENDFOR WHILE WEND ENDWHILE " +
    "REPEAT UNTIL SWITCH CASE OF ENDCASE ENDSWITCH CONTINUE RETURN PROCEDURE FUNCTION ROUTINE " +
    "ENDPROC ENDFUNC ENDROUTINE GLOBAL LOCAL VAR ENDVAR ARRAY READ READLN EXTERNAL MODULE " +
    "PASCAL CDECL AND NOT OR XOR POWER").split(" "),
);
const TYPES = new Set("LONGINT INTEGER BYTE REAL WORD STRING PCHAR BOOLEAN TEXT CHAR POINTER".split(" "));
const CONSTANTS = new Set(["TRUE", "FALSE", "NIL"]);

function inRemark(stream, state) {
  if (stream.skipTo("}")) {
    stream.next();
    state.remark = false;
  } else {
    stream.skipToEnd();
  }
  return "comment";
}

function word(stream) {
  const upper = stream.current().toUpperCase();
  if (KEYWORDS.has(upper)) return "keyword";
  if (TYPES.has(upper)) return "typeName";
  if (CONSTANTS.has(upper)) return "atom";
  return stream.peek() === "(" ? "variableName.function" : "variableName";
}

export const vortanLanguage = StreamLanguage.define({
  name: "vortan",
  startState: () => ({ remark: false }),
  token(stream, state) {
    if (state.remark) return inRemark(stream, state);
    if (stream.eatSpace()) return null;
    if (stream.eat("{")) {
      state.remark = true;
      return inRemark(stream, state);
    }
    if (stream.eat("'")) {
      // Two quotes in a row stand for one quote inside the text.
      while (!stream.eol()) {
        if (stream.next() === "'" && !stream.eat("'")) break;
      }
      return "string";
    }
    if (stream.match(/^\d+(\.\d+)?([eE][+-]?\d+)?/)) return "number";
    if (stream.match(/^[A-Za-z_][A-Za-z0-9_]*/)) return word(stream);
    if (stream.match(/^(:=|<=|>=|<>|[-+*\/=<>:;,.()[\]%^&|])/)) return "operator";
    stream.next();
    return null;
  },
  languageData: { commentTokens: { block: { open: "{", close: "}" } } },
});
