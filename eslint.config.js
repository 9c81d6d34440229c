// The recommended rules without type information keep a lint of the whole tree quick.
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import tseslint from 'typescript-eslint';

export default defineConfig(
  {
    ignores: [
      'build/',
      'dist/',
      'node_modules/',
      '.cache/',
      'test-results/',
      '.vitest/',
      'host/tests/fixtures/',
      'backend/local/.data/',
    ],
  },
  js.configs.recommended,
  tseslint.configs.recommended,
);
