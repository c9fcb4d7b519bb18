-- Peer of fileio.anx: the same file, written and read back line by line. Numbers go to the
-- file in the script language's scientific form (" 3.0000000000E+00").
local ROUNDS = 50
local LINES = 2000

local function scientific(x)
  return (x < 0 and "-" or " ") .. string.format("%.10E", math.abs(x))
end

local function main()
  local count, total, item = 0, 0, ""
  for p = 1, ROUNDS do
    local f = assert(io.open("fileio.txt", "w"))
    for i = 1, LINES do
      f:write("row", string.char(65 + (i + p) % 26), "-", scientific(p), "\n")
      f:write(scientific(i * 3 + p), "\n")
    end
    f:close()
    f = assert(io.open("fileio.txt", "r"))
    while true do
      local line = f:read("l")
      if not line then break end
      item = line
      local x = tonumber(f:read("l"))
      count = count + 1
      total = (total + #item * string.byte(item, 4) + math.floor(x) % 1000) % 1000003
    end
    f:close()
  end
  print(count .. " " .. math.tointeger(total) .. " " .. #item .. " " .. string.byte(item, 4))
end

main()
