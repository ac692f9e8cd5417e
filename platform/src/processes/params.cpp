#include <platform/params.h>

#include <platform/dataset.h>
#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/settings.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

namespace platform {

std::vector<std::pair<qint64, qint64>> LerSelecaoMultipla(const QString& text) {
  static const QRegularExpression codigo(QStringLiteral("^\\d{1,18}$"));
  static const QRegularExpression faixa(QStringLiteral("^(\\d{1,18})\\s*-\\s*(\\d{1,18})$"));
  const auto recusar = [&text]() { return Error(QStringLiteral("Seleção inválida: %1").arg(text)); };
  std::vector<std::pair<qint64, qint64>> out;
  const QString t = text.trimmed();
  if (t.isEmpty()) return out;
  const QStringList partes = t.split(QRegularExpression(QStringLiteral("[;,]")));
  for (int i = 0; i < partes.size(); ++i) {
    const QString p = partes.at(i).trimmed();
    if (p.isEmpty() && i == partes.size() - 1 && i > 0) continue;  // a separator left at the end
    if (codigo.match(p).hasMatch()) {
      const qint64 v = p.toLongLong();
      out.emplace_back(v, v);
      continue;
    }
    const auto m = faixa.match(p);
    if (!m.hasMatch()) throw recusar();
    const qint64 a = m.captured(1).toLongLong();
    const qint64 b = m.captured(2).toLongLong();
    if (a > b) throw recusar();
    out.emplace_back(a, b);
  }
  return out;
}

static std::optional<QDate> LerDataBr(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

static QString TextoDecimalBr(const Decimal& v) { return v.toString().replace(QLatin1Char('.'), QLatin1Char(',')); }

TnpqParamItem::TnpqParamItem(TnpqPowerParam* owner, ParamDef def)
    : FOwner(owner),
      FDef(std::move(def)),
      FItens(ParsePickList(FDef.list, ListaFilhos::Marcados)),
      FRequired(FDef.required),
      FEnabled(FDef.enabled),
      FVisible(FDef.visible && FDef.kind != TnTipoParam::ntpOculto) {}

void TnpqParamItem::SetRequired(bool v) {
  FRequired = v;
  Avisar();
}
void TnpqParamItem::SetEnabled(bool v) {
  FEnabled = v;
  Avisar();
}
void TnpqParamItem::SetVisible(bool v) {
  FVisible = v && FDef.kind != TnTipoParam::ntpOculto;
  Avisar();
}

void TnpqParamItem::SetItens(const QString& list) {
  QString texto = list;
  texto.replace(QStringLiteral("\r\n"), QStringLiteral(";")).replace(QLatin1Char('\n'), QLatin1Char(';'));
  while (texto.endsWith(QLatin1Char(';'))) texto.chop(1);
  FItens = ParsePickList(texto, ListaFilhos::Marcados);
  FDef.list = texto;
  const bool existe =
      std::any_of(FItens.begin(), FItens.end(), [this](const ParamListItem& i) { return i.value == FTexto; });
  if (!existe && FDef.kind == TnTipoParam::ntpCombo) FTexto.clear();
  Avisar();
}

qint64 TnpqParamItem::GetAsInteger() const {
  const QString t = FTexto.trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const qint64 v = t.toLongLong(&ok);
  if (!ok) throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é um número inteiro válido.").arg(t));
  return v;
}

Decimal TnpqParamItem::GetAsDecimal() const {
  const QString t = FTexto.trimmed();
  if (t.isEmpty()) return Decimal();
  QString ambiguo;
  const auto v = Decimal::tryParseBr(t, &ambiguo);
  if (!v)
    throw EnParam(FDef.alias, ambiguo.isEmpty() ? QStringLiteral("\"%1\" não é um valor válido.").arg(t) : ambiguo);
  return *v;
}

QDate TnpqParamItem::GetAsDate() const {
  const QString t = FTexto.trimmed();
  if (t.isEmpty()) return QDate();
  const auto d = LerDataBr(t);
  if (!d) throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é uma data válida.").arg(t));
  return *d;
}

QVariant TnpqParamItem::GetAsVariant() const {
  if (isEmpty()) return QVariant();
  switch (FDef.kind) {
    case TnTipoParam::ntpData:
      return GetAsDate();
    case TnTipoParam::ntpInteiro:
      return GetAsInteger();
    case TnTipoParam::ntpDecimal:
      return QVariant::fromValue(GetAsDecimal());
    case TnTipoParam::ntpCheck:
      return GetAsBoolean();
    default:
      return FTexto;
  }
}

QStringList TnpqParamItem::valoresMarcados() const { return FTexto.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

QString TnpqParamItem::Normalizar(const QString& text) const {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QString();
  switch (FDef.kind) {
    case TnTipoParam::ntpData: {
      const auto d = LerDataBr(t);
      if (!d) throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é uma data válida (dd/mm/aaaa).").arg(t));
      return d->toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TnTipoParam::ntpInteiro: {
      bool ok = false;
      const qint64 v = t.toLongLong(&ok);
      if (!ok) throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é um número inteiro válido.").arg(t));
      VerificarFaixa(Decimal(v), t);
      return QString::number(v);
    }
    case TnTipoParam::ntpDecimal: {
      QString ambiguo;
      const auto v = Decimal::tryParseBr(t, &ambiguo);
      if (!v)
        throw EnParam(FDef.alias, ambiguo.isEmpty() ? QStringLiteral("\"%1\" não é um valor válido.").arg(t) : ambiguo);
      VerificarFaixa(*v, t);
      return TextoDecimalBr(*v);
    }
    case TnTipoParam::ntpCheck:
      if (t == QLatin1String("1") || t.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
      if (t == QLatin1String("0") || t.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
      throw EnParam(FDef.alias,
                    QStringLiteral("\"%1\" não é válido para %2: use 1 (sim) ou 0 (não).").arg(t, titulo()));
    case TnTipoParam::ntpCombo: {
      // The value wins over a caption that happens to spell another value.
      for (const auto& it : FItens)
        if (it.value == t) return it.value;
      for (const auto& it : FItens)
        if (it.caption.compare(t, Qt::CaseInsensitive) == 0) return it.value;
      if (FItens.empty()) return t;
      throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é uma opção de %2.").arg(t, titulo()));
    }
    case TnTipoParam::ntpCheckLista: {
      QStringList marcados;
      for (const QString& parte : t.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString v = parte.trimmed();
        const bool existe = std::any_of(FItens.begin(), FItens.end(), [&v](const auto& it) { return it.value == v; });
        if (!existe) throw EnParam(FDef.alias, QStringLiteral("\"%1\" não é uma opção de %2.").arg(v, titulo()));
        if (!marcados.contains(v)) marcados << v;
      }
      return marcados.join(QLatin1Char(';'));
    }
    case TnTipoParam::ntpMultiSelecao:
      try {
        LerSelecaoMultipla(t);
      } catch (const Error& e) {
        throw EnParam(FDef.alias, e.mensagem());
      }
      return t;
    case TnTipoParam::ntpTexto:
      // A bounded text that reads as a number is held to its bounds; any
      // other text is left to the process that converts it.
      if (FDef.rangeMin.isValid() || FDef.rangeMax.isValid())
        if (const auto v = Decimal::tryParseBr(t)) VerificarFaixa(*v, t);
      // The control stops typing at the limit; a value set otherwise is held to it too.
      if (FDef.maxLength > 0 && t.size() > FDef.maxLength)
        throw EnParam(FDef.alias, QStringLiteral("%1 aceita no máximo %2 caracteres: \"%3\" tem %4.")
                                      .arg(titulo())
                                      .arg(FDef.maxLength)
                                      .arg(t)
                                      .arg(t.size()));
      break;
    case TnTipoParam::ntpOculto:
      break;
  }
  return text;
}

void TnpqParamItem::VerificarFaixa(const Decimal& valor, const QString& texto) const {
  const auto limite = [](const QVariant& v) { return Decimal::fromVariant(v); };
  const bool abaixo = FDef.rangeMin.isValid() && valor < limite(FDef.rangeMin);
  const bool acima = FDef.rangeMax.isValid() && limite(FDef.rangeMax) < valor;
  if (!abaixo && !acima) return;
  if (!FDef.rangeMessage.isEmpty())
    throw EnParam(FDef.alias, QStringLiteral("%1: %2 (\"%3\").").arg(titulo(), FDef.rangeMessage, texto));
  const QString de = FDef.rangeMin.isValid() ? TextoDecimalBr(limite(FDef.rangeMin)) : QString();
  const QString ate = FDef.rangeMax.isValid() ? TextoDecimalBr(limite(FDef.rangeMax)) : QString();
  QString faixa;
  if (!de.isEmpty() && !ate.isEmpty())
    faixa = QStringLiteral("de %1 a %2").arg(de, ate);
  else if (!de.isEmpty())
    faixa = QStringLiteral("a partir de %1").arg(de);
  else
    faixa = QStringLiteral("até %1").arg(ate);
  throw EnParam(FDef.alias,
                QStringLiteral("%1 aceita valores %2: \"%3\" está fora da faixa.").arg(titulo(), faixa, texto));
}

void TnpqParamItem::SetAsString(const QString& text) {
  const QString novo = Normalizar(text);
  if (novo == FTexto) return;
  FTexto = novo;
  Avisar();
}

void TnpqParamItem::SetAsVariant(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return Clear();
  if (value.userType() == qMetaTypeId<Decimal>()) return SetAsDecimal(value.value<Decimal>());
  switch (value.typeId()) {
    case QMetaType::QDate:
      return SetAsDate(value.toDate());
    case QMetaType::QDateTime:
      return SetAsDate(value.toDateTime().date());
    case QMetaType::Bool:
      return SetAsBoolean(value.toBool());
    default:
      return EhInteiro(value.metaType()) ? SetAsInteger(value.toLongLong()) : SetAsString(value.toString());
  }
}

void TnpqParamItem::SetAsDate(const QDate& v) {
  SetAsString(v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TnpqParamItem::SetAsDecimal(const Decimal& v) { SetAsString(TextoDecimalBr(v)); }

void TnpqParamItem::Clear() {
  if (FTexto.isEmpty()) return;
  FTexto.clear();
  Avisar();
}

void TnpqParamItem::SetTextoControle(const QString& text) {
  const QString antes = FTexto;
  SetAsString(text);
  if (FTexto != antes) DoChange();
}

void TnpqParamItem::DoChange() {
  if (FOwner && FOwner->OnParamChange) FOwner->OnParamChange(*this);
}
void TnpqParamItem::DoEnter() {
  if (FOwner && FOwner->OnParamEnter) FOwner->OnParamEnter(*this);
}
void TnpqParamItem::DoExit() {
  if (FOwner && FOwner->OnParamExit) FOwner->OnParamExit(*this);
}

void TnpqParamItem::ClicarBotao() {
  if (FOnButtonClick) FOnButtonClick(*this);
}

void TnpqParamItem::Avisar() {
  if (FOwner) FOwner->ItemAlterado(*this);
}

// The dictionary entries that fix a parameter's kind by themselves.
static TnTipoParam TipoPorDicionario(const QString& dictionary, TnTipoParam kind) {
  if (kind != TnTipoParam::ntpTexto) return kind;
  const QString d = dictionary.toUpper();
  if (d == QLatin1String("DICDATA")) return TnTipoParam::ntpData;
  if (d == QLatin1String("DICSIMNAO")) return TnTipoParam::ntpCheck;
  if (d == QLatin1String("DICVALOR")) return TnTipoParam::ntpDecimal;
  return kind;
}

TnpqParamItem& TnpqPowerParam::AddParam(ParamDef def) {
  def.kind = TipoPorDicionario(def.dictionary, def.kind);
  if (const DictEntry* e = def.dictionary.isEmpty() ? nullptr : DataDictionary::current().find(def.dictionary)) {
    if (!def.rangeMin.isValid()) def.rangeMin = e->rangeMin;
    if (!def.rangeMax.isValid()) def.rangeMax = e->rangeMax;
    if (def.rangeMessage.isEmpty()) def.rangeMessage = e->rangeMessage;
  }
  if (def.alias.trimmed().isEmpty()) throw Error(QStringLiteral("Parâmetro sem apelido."));
  if (ParamUnCheck(def.alias)) throw Error(QStringLiteral("Parâmetro \"%1\" já existe.").arg(def.alias));
  const QString padrao = def.defaultValue;
  FItens.push_back(std::make_unique<TnpqParamItem>(this, std::move(def)));
  TnpqParamItem& item = *FItens.back();
  if (!padrao.isEmpty()) item.SetAsString(padrao);
  return item;
}

TnpqParamItem& TnpqPowerParam::AddParam(const QString& alias, const QVariant& value, const QString& caption,
                                        const QString& dictionary) {
  TnpqParamItem& item = AddParam(ParamDef{.alias = alias, .caption = caption, .dictionary = dictionary});
  item.SetAsVariant(value);
  return item;
}

TnpqParamItem& TnpqPowerParam::Param(const QString& alias) {
  if (TnpqParamItem* p = ParamUnCheck(alias)) return *p;
  throw Error(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(alias));
}

const TnpqParamItem& TnpqPowerParam::Param(const QString& alias) const {
  return const_cast<TnpqPowerParam*>(this)->Param(alias);
}

TnpqParamItem* TnpqPowerParam::ParamUnCheck(const QString& alias) {
  for (const auto& p : FItens)
    if (p->alias().compare(alias, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

const TnpqParamItem* TnpqPowerParam::ParamUnCheck(const QString& alias) const {
  return const_cast<TnpqPowerParam*>(this)->ParamUnCheck(alias);
}

std::vector<TnpqParamItem*> TnpqPowerParam::items() const {
  std::vector<TnpqParamItem*> out;
  for (const auto& p : FItens) out.push_back(p.get());
  return out;
}

std::vector<TnpqParamItem*> TnpqPowerParam::itemsNaOrdemDoForm() const {
  QStringList grupos;
  for (const auto& p : FItens)
    if (!grupos.contains(p->group())) grupos << p->group();
  auto out = items();
  std::stable_sort(out.begin(), out.end(), [&grupos](const TnpqParamItem* a, const TnpqParamItem* b) {
    const auto ga = grupos.indexOf(a->group());
    const auto gb = grupos.indexOf(b->group());
    return ga != gb ? ga < gb : a->position() < b->position();
  });
  return out;
}

void TnpqPowerParam::VerificarObrigatorios() const {
  for (const TnpqParamItem* p : itemsNaOrdemDoForm())
    if (p->required() && p->enabled() && p->isEmpty())
      throw EnParam(p->alias(), QStringLiteral("Informe %1.").arg(p->titulo()));
}

void TnpqPowerParam::CopiarDe(const TnpqPowerParam& outro) {
  for (const auto& origem : outro.FItens)
    if (TnpqParamItem* destino = ParamUnCheck(origem->alias())) destino->SetAsString(origem->GetAsString());
}

QString TnpqPowerParam::CaminhoArquivo(const QString& fileName) {
  if (QFileInfo(fileName).isAbsolute()) return fileName;
  return QDir(Settings::current().configFolder()).filePath(fileName);
}

QString TnpqPowerParam::NomeArquivo(const QString& className, const QString& layout) {
  return className + QStringLiteral("_L") + layout + QStringLiteral(".npr");
}

void TnpqPowerParam::SaveParamToFile(const QString& fileName, const QString& section) const {
  const QString caminho = CaminhoArquivo(fileName);
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  QSettings ini(caminho, QSettings::IniFormat);
  ini.beginGroup(section);
  ini.remove(QString());
  for (const auto& p : FItens)
    if (p->kind() != TnTipoParam::ntpOculto) ini.setValue(p->alias(), p->GetAsString());
  ini.endGroup();
  ini.sync();
  if (ini.status() != QSettings::NoError)
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de parâmetros %1.").arg(caminho));
}

void TnpqPowerParam::LoadParamFromFile(const QString& fileName, const QString& section) {
  QSettings ini(CaminhoArquivo(fileName), QSettings::IniFormat);
  ini.beginGroup(section);
  for (const QString& chave : ini.childKeys()) {
    TnpqParamItem* p = ParamUnCheck(chave);
    if (!p || p->kind() == TnTipoParam::ntpOculto) continue;
    try {
      p->SetAsString(ini.value(chave).toString());
    } catch (const EnParam&) {
      // A value saved under an older list or kind: keep the current one.
    }
  }
  ini.endGroup();
}

int TnpqPowerParam::addObserver(Evento observer) {
  const int id = FProximoObserver++;
  FObservers.emplace_back(id, std::move(observer));
  return id;
}

void TnpqPowerParam::removeObserver(int id) {
  std::erase_if(FObservers, [id](const auto& p) { return p.first == id; });
}

void TnpqPowerParam::ItemAlterado(TnpqParamItem& item) {
  const auto observers = FObservers;
  for (const auto& [id, o] : observers) o(item);
}

}  // namespace platform
