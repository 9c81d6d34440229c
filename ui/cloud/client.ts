// CloudClient: the page's one client of the hosted backend. Every backend call
// of the page goes through the value made here.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { BACKEND_PUBLISHABLE_KEY, BACKEND_URL } from '../settings';

export type CloudClient = SupabaseClient;

export const AUTH_STORAGE_KEY = 'quillmoor-auth-v1';

export function createCloudClient(
  url = BACKEND_URL,
  publishableKey = BACKEND_PUBLISHABLE_KEY,
): CloudClient {
  return createClient(url, publishableKey, {
    auth: {
      storageKey: AUTH_STORAGE_KEY,
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: true,
      flowType: 'pkce',
    },
  });
}
