-- Cloud backups of editable projects: one row per backed-up project.
create table public.shortcut_projects (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  name text not null,
  schema_version integer not null,
  project jsonb not null check (jsonb_typeof(project) = 'object'),
  updated_at timestamptz not null default now()
);

create index shortcut_projects_user_id_idx on public.shortcut_projects (user_id);

-- The client reads updated_at back as the time of its last write, so only the
-- database may set it, on every insert and update.
create function public.shortcut_projects_touch() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  new.updated_at := now();
  return new;
end;
$$;

create trigger shortcut_projects_touch
before insert or update on public.shortcut_projects
for each row execute function public.shortcut_projects_touch();

alter table public.shortcut_projects enable row level security;

revoke all on table public.shortcut_projects from anon, authenticated;
grant select, insert, update on table public.shortcut_projects to authenticated;

create policy "Users read their own projects"
on public.shortcut_projects for select to authenticated
using ((select auth.uid()) = user_id);

create policy "Users add their own projects"
on public.shortcut_projects for insert to authenticated
with check ((select auth.uid()) = user_id);

create policy "Users update their own projects"
on public.shortcut_projects for update to authenticated
using ((select auth.uid()) = user_id)
with check ((select auth.uid()) = user_id);
