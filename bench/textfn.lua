-- Peer of textfn.anx. str, val, insert, delete, copy and pos follow the script language:
-- 1-based positions; str writes the scientific form " d.ddddddddddE+dd"; val gives 0 or the
-- position of the first character that does not belong to the number.
local ROUNDS = 100000

local function str(x)
  return (x < 0 and "-" or " ") .. string.format("%.10E", math.abs(x))
end

-- The length of the number at the start of s: digits, an optional fraction and exponent.
local function numberEnd(s)
  local e = select(2, string.find(s, "^[+-]?%d+")) or 0
  if e == 0 then return 0 end
  local f = select(2, string.find(s, "^%.%d+", e + 1))
  if f then e = f end
  local x = select(2, string.find(s, "^[eE][+-]?%d+", e + 1))
  if x then e = x end
  return e
end

local function val(s)
  local e = numberEnd(s)
  if e == #s and e > 0 then return 0, tonumber(s) end
  return e + 1, nil
end

local function copy(s, index, count)
  if index < 1 then index = 1 end
  return string.sub(s, index, index + count - 1)
end

local function insert(source, target, index)
  return string.sub(target, 1, index - 1) .. source .. string.sub(target, index)
end

local function delete(target, index, count)
  return string.sub(target, 1, index - 1) .. string.sub(target, index + count)
end

local function pos(sub, s)
  if sub == "" then return 0 end
  return string.find(s, sub, 1, true) or 0
end

local function main()
  local total = 0
  local digits = ""
  for i = 1, ROUNDS do
    local n = 10000 + (i * 37) % 90000
    local s = str(n)
    s = delete(s, 1, 1)
    digits = copy(s, 1, 1) .. copy(s, 3, 4)
    local code, x = val(digits)
    if code == 0 then total = total + math.floor(x) % 1000 end
    digits = insert("-", digits, 3)
    local p = pos("-", digits)
    digits = delete(digits, p, 1)
    digits = insert(copy(digits, 4, 2), digits, 1)
    code = val(digits .. "x")
    total = (total + p + code * 10 + #digits + pos("E", s)) % 1000003
  end
  print(math.tointeger(total) .. " " .. digits)
end

main()
