import { defineConfig } from 'vitest/config';

// End-to-end tests drive real processes; run the files one after another.
export default defineConfig({
  test: {
    root: '.',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 120000,
    hookTimeout: 120000,
    fileParallelism: false,
  },
});
