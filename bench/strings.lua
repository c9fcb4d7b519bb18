-- Peer of strings.anx. copy and pos follow the script language: 1-based positions,
-- pos gives 0 when the text is not found.
local function copy(s, index, count)
  if index < 1 then index = 1 end
  return string.sub(s, index, index + count - 1)
end

local function pos(sub, s)
  if sub == "" then return 0 end
  return string.find(s, sub, 1, true) or 0
end

local function main()
  local s = "abcdefghij"
  local w = ""
  local total = 0
  for i = 1, 100000 do
    local t = s .. "xyz" .. s
    local p = pos("yz", t)
    s = copy(t, 1 + i % 7, 10)
    w = w .. copy(t, p, 4)
    if #w > 200 then
      w = copy(w, 101, 100)
    end
    total = total + p + #w + pos("c", s)
  end
  print(total)
end

main()
