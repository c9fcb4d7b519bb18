-- Peer of loop.anx: the same arithmetic, printing the same whole number.
local function main()
  local s = 0.0
  for i = 1, 1000000 do
    local x = (i % 1000) * 0.25 + 0.5
    if x > 100 then
      s = s + x
    else
      s = s - x * 0.5
    end
  end
  print(string.format("%d", math.tointeger(s * 8)))
end

main()
