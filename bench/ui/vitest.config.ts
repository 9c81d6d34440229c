// Benchmarks of the page's authoring core, kept out of the unit test run.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    include: [],
    benchmark: { include: ['bench/ui/**/*.bench.ts'] },
    testTimeout: 120_000,
    // Plain Node imports (TypeScript stripped by tsx): the module runner's
    // export getters would otherwise add their cost to every call measured.
    experimental: { viteModuleRunner: false, nodeLoader: false },
    execArgv: ['--import', 'tsx'],
  },
});
