// Commands: callable objects for callbacks, event listeners, tag handlers and deferred work, and
// the templates that bind one to a member function of an object. A command owns nothing.
#pragma once

namespace Orvik::Core {

class ICommand {
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

template <class T> class TIArgCommand {
public:
    virtual void Execute(T argument) = 0;
    virtual ~TIArgCommand() = default;
};

template <class R> class TIReturnCommand {
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

template <class R, class T> class TIArgReturnCommand {
public:
    virtual R Execute(T argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};

// The bound commands hold a plain pointer to their target, which outlives them; whoever created
// a command deletes it (usually the target itself, when it unsubscribes).

template <class Target> class TCommand : public virtual ICommand {
public:
    using Method = void (Target::*)();

    TCommand(Target* object, Method method) : m_object(object), m_method(method) {}
    void Execute() override { (m_object->*m_method)(); }

private:
    Target* m_object;
    Method m_method;
};

template <class Target> class TConstCommand : public virtual ICommand {
public:
    using Method = void (Target::*)() const;

    TConstCommand(const Target* object, Method method) : m_object(object), m_method(method) {}
    void Execute() override { (m_object->*m_method)(); }

private:
    const Target* m_object;
    Method m_method;
};

template <class Target, class T> class TArgCommand : public virtual TIArgCommand<T> {
public:
    using TargetType = Target;
    using ArgumentType = T;
    using Method = void (Target::*)(T);

    TArgCommand(Target* object, Method method) : m_object(object), m_method(method) {}
    void Execute(T argument) override { (m_object->*m_method)(argument); }

private:
    Target* m_object;
    Method m_method;
};

template <class Target, class T> class TConstArgCommand : public virtual TIArgCommand<T> {
public:
    using Method = void (Target::*)(T) const;

    TConstArgCommand(const Target* object, Method method) : m_object(object), m_method(method) {}
    void Execute(T argument) override { (m_object->*m_method)(argument); }

private:
    const Target* m_object;
    Method m_method;
};

template <class Target, class R> class TReturnCommand : public virtual TIReturnCommand<R> {
public:
    using Method = R (Target::*)();

    TReturnCommand(Target* object, Method method) : m_object(object), m_method(method) {}
    R Execute() override { return (m_object->*m_method)(); }

private:
    Target* m_object;
    Method m_method;
};

template <class Target, class R, class T> class TArgReturnCommand : public virtual TIArgReturnCommand<R, T> {
public:
    using Method = R (Target::*)(T);

    TArgReturnCommand(Target* object, Method method) : m_object(object), m_method(method) {}
    R Execute(T argument) override { return (m_object->*m_method)(argument); }

private:
    Target* m_object;
    Method m_method;
};

// A one-argument command turned into a plain command: the argument is captured when the wrapper
// is made, so the call can be queued or posted to another thread and run later.
template <class ArgCommand> class TArgCommandWrapper : public virtual ICommand {
public:
    using Target = typename ArgCommand::TargetType;
    using T = typename ArgCommand::ArgumentType;

    TArgCommandWrapper(Target* object, typename ArgCommand::Method method, T argument)
        : m_command(object, method), m_argument(argument) {}
    void Execute() override { m_command.Execute(m_argument); }

private:
    ArgCommand m_command;
    T m_argument;
};

} // namespace Orvik::Core
