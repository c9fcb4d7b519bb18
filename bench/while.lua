-- Peer of while.anx: the SWITCH becomes an if/elseif chain tested in the same order.
local function main()
  local i = 0
  local a = 0
  local b = 1
  while i < 500000 do
    local k = i % 4
    if k == 0 then
      a = (a + i) % 1000003
    elseif k == 1 then
      a = a * 2 % 1000003
    elseif k == 2 then
      b = (b * 3 + 1) % 1000
    else
      a = (a + b * 7) % 1000003
    end
    i = i + 1
  end
  print(a * 1000 + b)
end

main()
