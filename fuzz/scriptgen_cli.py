"""The command line the engine-comparison generators share: OUT_DIR [--seeds FIRST:COUNT]
writes one script a seed, named PREFIX-SEED.anx."""
import argparse
import os


def write_scripts(argv, generate, prefix, description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("out_dir")
    parser.add_argument("--seeds", default="0:50", help="FIRST:COUNT (default 0:50)")
    args = parser.parse_args(argv)
    first, count = (int(part) for part in args.seeds.split(":"))
    os.makedirs(args.out_dir, exist_ok=True)
    for seed in range(first, first + count):
        with open(os.path.join(args.out_dir, "%s-%d.anx" % (prefix, seed)), "wb") as f:
            f.write(generate(seed))
    return 0
