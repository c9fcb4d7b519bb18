-- Peer of params.anx. Lua has no VAR parameters: a function that changes its caller's
-- variables returns the new values, and the caller assigns them.
local ROUNDS = 20000

local function countChar(s, c)
  local n = 0
  for i = 1, #s do
    if string.sub(s, i, i) == c then n = n + 1 end
  end
  return n
end

local function addTo(total, amount)
  return (total + amount) % 1000003
end

local function swapWords(a, b)
  local t = a
  a = b
  b = t
  return a, b
end

local function initial(s)
  return string.sub(s, 1, 1)
end

local function pad(s, c, width)
  while #s < width do
    s = s .. c
  end
  return s
end

local function main()
  local a = "hello world"
  local b = "good morning"
  local c = " "
  local total = 0
  for i = 1, ROUNDS do
    local n = countChar(a, "o")
    total = addTo(total, n * i)
    a, b = swapWords(a, b)
    c = initial(a)
    if c == "h" then total = addTo(total, i % 7) end
    local w = a
    w = pad(w, ".", 14)
    total = addTo(total, #w + countChar(w, "."))
  end
  print(total .. " " .. string.byte(c))
end

main()
