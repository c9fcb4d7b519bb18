-- Peer of chars.anx: the same scan with string.sub, string.byte and string.char.
local ROUNDS = 4000

local function main()
  local line = "The quick brown fox jumps over the lazy dog 0123456789"
  local blanks = 0
  local digits = 0
  local sum = 0
  for _ = 1, ROUNDS do
    local shifted = ""
    for i = 1, #line do
      local c = string.sub(line, i, i)
      local code = string.byte(c)
      if code >= 97 and code <= 122 then
        code = (code - 97 + 3) % 26 + 97
      elseif code >= 65 and code <= 90 then
        code = (code - 65 + 3) % 26 + 65
      end
      if c == " " then blanks = blanks + 1 end
      if c >= "0" and c <= "9" then digits = digits + 1 end
      shifted = shifted .. string.char(code)
      sum = (sum * 31 + code) % 1000003
    end
    line = shifted
  end
  print(sum .. " " .. blanks .. " " .. digits .. " " .. string.byte(line, 5))
end

main()
