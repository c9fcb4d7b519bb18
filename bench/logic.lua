-- Peer of logic.anx: the same conditions with and, or and not.
local ROUNDS = 100000

local function isLeap(y)
  return (y % 4 == 0) and (y % 100 ~= 0) or (y % 400 == 0)
end

local function main()
  local flip = false
  local same, fizz, odd, leaps, steps = 0, 0, 0, 0, 0
  for i = 1, ROUNDS do
    local even = i % 2 == 0
    local big = i % 1000 > 500
    if even and big or not even and not big then same = same + 1 end
    if (i % 3 == 0) or (i % 5 == 0) then fizz = fizz + 1 end
    if i % 7 == 0 then flip = not flip end
    if flip and not even then odd = odd + 1 end
    if isLeap(1600 + i % 800) then leaps = leaps + 1 end
    local k = i % 10
    while (k > 0) and not (k == 5) do
      k = k - 1
      steps = steps + 1
    end
  end
  print(same .. " " .. fizz .. " " .. odd .. " " .. leaps .. " " .. steps)
end

main()
